/*
 * Checks the battle scene's component, its content readers and the effect watchdog against a small
 * battle world. The scene tests build the hierarchy inactive, wake it, then drive it through the
 * event bus and through destruction, reading the results from WorldSceneMgr and ActorDisplayMgr.
 * The reader tests decode the same components from JSON and instantiate a copy, since the template
 * itself stays asleep. The watchdog tests replace the component's error entry with one that
 * collects lines, so reports can be compared as text.
 */
#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/battle_scene_component_readers.h"
#include "battle/scene/battle_cost.h"
#include "battle/scene/lua_cost.h"
#include "battle/scene/test_destroy.h"
#include "battle/scene/tests/twin_lists.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/scene/zq_battle_scene_ctrl.h"
#include "battle/systems/gs.h"
#include "battle/units/scene_object.h"
#include "battle/units/tests/battle_world.h"
#include "core/events/zq_event_mgr.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/application_quit.h"
#include "platform/engine/object_template.h"
#include "platform/media/animator.h"
#include "platform/render/light.h"
#include "platform/render/templates/render_component_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Fixture with a scene woken in the order a loaded scene would be. WorldSceneMgr is connected
// before the root wakes, and `ended` counts the deliveries of event 4201.
struct SceneCtrl : test::BattleWorld {
    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    Light* light = nullptr;
    ZqBattleSceneCtrl* ctrl = nullptr;
    int ended = 0;

    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        WorldSceneMgr::Connect();
        ZqEventMgr::Instance().Register(4201, EventNoneHandler::from([this] { ++ended; }));
        // As the scene is saved: the light set on the component before it wakes.
        root = &GameObject::create("BattleScene");
        // An inactive root holds back the waking of components added below it. The camera child
        // and `mainLight` are therefore in place when setActive(true) wakes the controller, which
        // looks for both at that moment.
        root->setActive(false);
        camera = &GameObject::create("MainCamera", &root->transform());
        camera->addComponent<Animator>();
        light = &GameObject::create("Light", &root->transform()).addComponent<Light>();
        ctrl = &root->addComponent<ZqBattleSceneCtrl>();
        ctrl->mainLight = light;
        root->setActive(true);
    }
    // Counts components on the root itself, so a second display added by a repeated event would
    // show as 2.
    int displays() const { return static_cast<int>(root->getComponents<ActorDisplayMgr>().size()); }
};

TEST_F(SceneCtrl, WakingReadiesTheCameraAndTheLight) {
    EXPECT_EQ(ctrl->transCamera.get(), &camera->transform());
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    ASSERT_EQ(ctrl->animator.get(), camera->getComponent<Animator>());
    EXPECT_FALSE(ctrl->animator->enabled());
}

// The object is active from its creation, so the controller wakes inside addComponent, before any
// light could be assigned and with no camera child to find. Both references stay null and nothing
// throws.
TEST_F(SceneCtrl, WithoutCameraOrLightItStillWakes) {
    GameObject& bare = GameObject::create("Bare");
    auto& c = bare.addComponent<ZqBattleSceneCtrl>();
    EXPECT_EQ(c.transCamera.get(), nullptr);
    EXPECT_EQ(c.animator.get(), nullptr);
}

// Event 2900 carries the camera kind. Value 1 adds nothing, and value 2 sent twice must still
// leave one display, which is also the one the static Instance answers with.
TEST_F(SceneCtrl, TheBattleCameraAddsOneDisplayComponentOtherCamerasNone) {
    ZqEventMgr::Instance().SendEvent(2900, std::int32_t{1});
    EXPECT_EQ(displays(), 0);
    ZqEventMgr::Instance().SendEvent(2900, std::int32_t{2});
    ZqEventMgr::Instance().SendEvent(2900, std::int32_t{2});
    EXPECT_EQ(displays(), 1);
    EXPECT_EQ(ActorDisplayMgr::Instance(), root->getComponent<ActorDisplayMgr>());
}

TEST_F(SceneCtrl, DestructionEndsTheSceneAndTheBattle) {
    WorldSceneMgr::StartBattle();
    // Type 1 is a character, here with id 101 at x 0 and z -3.5, camp 1 and config 42. Its
    // presence in the registry is asserted first, so that its absence after the destruction proves
    // a teardown.
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 42);
    ASSERT_TRUE(WorldSceneMgr::GetCharacterUnit(101));
    ZqEventMgr::Instance().SendEvent(2900, std::int32_t{2});
    destroyImmediate(*root);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(WorldSceneMgr::GetCharacterUnit(101), nullptr);
    EXPECT_FALSE(WorldSceneMgr::OnGameBattle());
    EXPECT_EQ(ActorDisplayMgr::Instance(), nullptr) << "the display went with the scene";
    EXPECT_NO_THROW(ZqEventMgr::Instance().SendEvent(2900, std::int32_t{2})) << "no longer registered";
}

// Quitting takes the scene down after the content the actors hold: the
// battle is left to go with the process.
TEST_F(SceneCtrl, AtQuitTheSceneEndsWithoutTheTeardown) {
    WorldSceneMgr::StartBattle();
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 42);
    // The quit signal has to come before the destruction: the same destroyImmediate without it
    // clears the registry, as the previous test shows.
    ApplicationQuit::current().send();
    destroyImmediate(*root);
    EXPECT_EQ(ended, 1) << "the scripts still hear of it";
    EXPECT_TRUE(WorldSceneMgr::GetCharacterUnit(101));
}

// The battle scene as content: the root component names its light, the
// camera is found when a copy wakes; the template itself never listens.
struct SceneReaders : test::BattleWorld {
    void SetUp() override {
        BattleWorld::SetUp();
        registerRenderContent(content::TemplateComponentReaders::Instance());
        registerBattleSceneContent(content::TemplateComponentReaders::Instance());
    }
    // Returns null when decoding fails or yields another kind of asset; `error` then carries the
    // reason for the failed assertion.
    static std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error));
    }
};

// The light is named by a path inside the template, "Root/MainLight". After instantiation the
// reference must point at the light of the copy, so the test compares it with the one found under
// the copy's own root.
TEST_F(SceneReaders, ABattleSceneReadsItsRootComponentWatchdogAndMarkers) {
    std::string error;
    auto t = load(R"({"name": "battle", "children": [
        {"name": "Root", "components": [{"type": "ZqBattleSceneCtrl", "mainLight": "Root/MainLight"},
                                        {"type": "BattleCost"}, {"type": "LuaCost"}],
         "children": [{"name": "MainCamera"}, {"name": "MainLight", "components": [{"type": "Light"}]},
                      {"name": "bullet", "components": [{"type": "TestDestroy", "guidId": 301}]}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    GameObject& copy = instantiate(*t->root);
    Transform* root = copy.transform().find("Root");
    ASSERT_TRUE(root);
    auto* ctrl = root->gameObject().getComponent<ZqBattleSceneCtrl>();
    ASSERT_TRUE(ctrl);
    Light* light = root->find("MainLight")->gameObject().getComponent<Light>();
    EXPECT_EQ(ctrl->mainLight.get(), light) << "the copy's own light";
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_EQ(ctrl->transCamera.get(), root->find("MainCamera"));
    EXPECT_EQ(root->find("bullet")->gameObject().getComponent<TestDestroy>()->guidId, 301);
    EXPECT_TRUE(root->gameObject().getComponent<BattleCost>());
    EXPECT_TRUE(root->gameObject().getComponent<LuaCost>());
    ZqEventMgr::Instance().SendEvent(2900, std::int32_t{2});
    EXPECT_EQ(root->gameObject().getComponents<ActorDisplayMgr>().size(), 1u);
    EXPECT_EQ(t->root->transform().find("Root")->gameObject().getComponent<ActorDisplayMgr>(), nullptr)
        << "the template is not awake";
    // Three refusals: a number where a path is due, a path that names no node, and text where an
    // integer is due. A failed load returns null instead of a partly read template.
    for (const char* bad : {R"({"type": "ZqBattleSceneCtrl", "mainLight": 3})",
                            R"({"type": "ZqBattleSceneCtrl", "mainLight": "nowhere"})",
                            R"({"type": "TestDestroy", "guidId": "301"})"})
        EXPECT_FALSE(load(std::string(R"({"name": "T", "components": [)") + bad + "]}", error)) << bad;
}

// Fixture that gathers the reports of TestDestroy. The error entry is a lambda without captures,
// so it reaches the running fixture through the static `current`, which SetUp sets again for the
// next test.
struct Watchdog : test::BattleWorld {
    std::vector<std::string> lines;
    static Watchdog* current;
    void SetUp() override {
        BattleWorld::SetUp();
        current = this;
    }
    TestDestroy& add(GameObject& g) {
        auto& w = g.addComponent<TestDestroy>();
        w.errorEntry = [](std::string_view line, bool) { current->lines.emplace_back(line); };
        return w;
    }
};
Watchdog* Watchdog::current = nullptr;

// The count is read before it is raised. Waking gives 1 and the first enabling 2; the second
// enabling makes it 3 in silence; the third finds 3, reports that number and leaves 4.
TEST_F(Watchdog, AThirdEnablingHandsTheLineWithItsCount) {
    GameObject& fx = GameObject::create("fx");
    auto& w = add(fx);
    EXPECT_EQ(w.enableCount, 2) << "1 at wake-up, counted by the first enabling";
    w.setEnabled(false);
    w.setEnabled(true);
    EXPECT_TRUE(lines.empty());
    w.setEnabled(false);
    w.setEnabled(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"--------------子弹特效激活次数有问题：3"}));
    EXPECT_EQ(w.enableCount, 4);
}

// `guidId` is assigned after the component wakes, so the unit is looked up when the effect is
// disabled or destroyed. Deactivating gives the first line; destroying the object, by then
// inactive, adds the destruction line without repeating the other.
TEST_F(Watchdog, DisablingOrDestroyingALiveSkillUnitsEffectIsReported) {
    CreateBattleObjectStruct r;
    r.Id = 77;
    r.cfgId = 7;
    WorldSceneMgr::CreateGameObj(test::list({Value(2), test::boxed(r)}));
    frames(4);
    SceneObject* unit = BattleUnitRegistry::Instance().GetSkillUnit(77);
    ASSERT_TRUE(unit);
    GameObject& fx = GameObject::create("fx");
    auto& w = add(fx);
    w.guidId = 77;
    fx.setActive(false);
    destroyImmediate(fx);
    const std::string name = unit->tempAssetName;
    EXPECT_EQ(lines, (std::vector<std::string>{"------------子弹特效 " + name + " 被错误无效：77",
                                               "------------子弹特效 " + name + " 被错误销毁：77"}));
}

// No skill unit has id 78, so the same two steps that gave two lines above give none: a missing
// unit means the effect was due to go.
TEST_F(Watchdog, AnEffectWhoseUnitIsGoneIsQuiet) {
    GameObject& fx = GameObject::create("fx");
    auto& w = add(fx);
    w.guidId = 78;
    fx.setActive(false);
    destroyImmediate(fx);
    EXPECT_TRUE(lines.empty());
}

// Uses no fixture, so it makes its own Engine before creating an object. Adding BattleCost must
// leave its static Instance null.
TEST(CostMarkers, HaveNoBehaviourAndNoInstance) {
    Engine engine;
    GameObject& g = GameObject::create("cost");
    g.addComponent<BattleCost>();
    g.addComponent<LuaCost>();
    EXPECT_EQ(BattleCost::Instance(), nullptr);
    EXPECT_STREQ(g.getComponent<LuaCost>()->typeName(), "LuaCost");
}

} // namespace
} // namespace zq
