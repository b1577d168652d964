#include "battle/scene/battle_scene_component_readers.h"

#include "battle/scene/battle_cost.h"
#include "battle/scene/lua_cost.h"
#include "battle/scene/test_destroy.h"
#include "battle/scene/zq_battle_scene_ctrl.h"
#include "platform/content/template_component_readers.h"
#include "platform/content/template_fields.h"
#include "platform/render/light.h"

namespace zq {

using content::TemplateComponentReaders;
using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// The camera and its animator are found at wake-up; only the light is set in
// the scene.
void sceneCtrl(GameObject& go, const json& e, TemplateLinks& links) {
    auto& c = ensure<ZqBattleSceneCtrl>(go);
    readRef(e, "mainLight", c.mainLight, links, "Light");
}

void testDestroy(GameObject& go, const json& e) { readInt(e, "guidId", ensure<TestDestroy>(go).guidId); }

} // namespace

void registerBattleSceneContent(TemplateComponentReaders& readers) {
    readers.add("ZqBattleSceneCtrl", TemplateComponentReaders::LinkingReader(sceneCtrl));
    readers.add("TestDestroy", TemplateComponentReaders::Reader(testDestroy));
    readers.add("BattleCost", TemplateComponentReaders::Reader([](GameObject& go, const json&) { ensure<BattleCost>(go); }));
    readers.add("LuaCost", TemplateComponentReaders::Reader([](GameObject& go, const json&) { ensure<LuaCost>(go); }));
}

} // namespace zq
