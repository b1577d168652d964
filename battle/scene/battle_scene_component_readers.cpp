/*
 * Teaches the template loader to build the battle scene's components from JSON entries. Each
 * reader is registered under a component's type name, makes sure the component is on the game
 * object and then copies the fields it needs from the entry.
 */
#include "battle/scene/battle_scene_component_readers.h"

#include "battle/scene/battle_cost.h"
#include "battle/scene/lua_cost.h"
#include "battle/scene/test_destroy.h"
#include "battle/scene/zq_battle_scene_ctrl.h"
#include "platform/content/template_component_readers.h"
#include "platform/content/template_fields.h"
#include "platform/render/light.h"

namespace zq {

void registerBattleSceneContent(content::TemplateComponentReaders& readers) {
    using Readers = content::TemplateComponentReaders;
    using content::fields::ensure;
    // The camera and its animator are found at wake-up; only the light is set
    // in the scene.
    readers.add("ZqBattleSceneCtrl",
                Readers::LinkingReader([](GameObject& go, const nlohmann::json& e, content::TemplateLinks& links) {
                    // A light is a reference to another object, not a plain value, so this reader
                    // also needs the template's links.
                    content::fields::readRef(e, "mainLight", ensure<ZqBattleSceneCtrl>(go).mainLight, links, "Light");
                }));
    readers.add("TestDestroy", Readers::Reader([](GameObject& go, const nlohmann::json& e) {
                    content::fields::readInt(e, "guidId", ensure<TestDestroy>(go).guidId);
                }));
    // The two markers have no fields to read; the entry's presence alone adds the component, so
    // the JSON argument stays unnamed.
    readers.add("BattleCost", Readers::Reader([](GameObject& go, const nlohmann::json&) { ensure<BattleCost>(go); }));
    readers.add("LuaCost", Readers::Reader([](GameObject& go, const nlohmann::json&) { ensure<LuaCost>(go); }));
}

} // namespace zq
