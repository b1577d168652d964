#include "battle/scene/actor_display_mgr.h"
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
#include "platform/media/animator.h"
#include "platform/render/light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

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
        root->setActive(false);
        camera = &GameObject::create("MainCamera", &root->transform());
        camera->addComponent<Animator>();
        light = &GameObject::create("Light", &root->transform()).addComponent<Light>();
        ctrl = &root->addComponent<ZqBattleSceneCtrl>();
        ctrl->mainLight = light;
        root->setActive(true);
    }
    int displays() const { return static_cast<int>(root->getComponents<ActorDisplayMgr>().size()); }
};

TEST_F(SceneCtrl, WakingReadiesTheCameraAndTheLight) {
    EXPECT_EQ(ctrl->transCamera.get(), &camera->transform());
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    ASSERT_EQ(ctrl->animator.get(), camera->getComponent<Animator>());
    EXPECT_FALSE(ctrl->animator->enabled());
}

TEST_F(SceneCtrl, WithoutCameraOrLightItStillWakes) {
    GameObject& bare = GameObject::create("Bare");
    auto& c = bare.addComponent<ZqBattleSceneCtrl>();
    EXPECT_EQ(c.transCamera.get(), nullptr);
    EXPECT_EQ(c.animator.get(), nullptr);
}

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

TEST_F(Watchdog, AnEffectWhoseUnitIsGoneIsQuiet) {
    GameObject& fx = GameObject::create("fx");
    auto& w = add(fx);
    w.guidId = 78;
    fx.setActive(false);
    destroyImmediate(fx);
    EXPECT_TRUE(lines.empty());
}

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
