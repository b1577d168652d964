/*
 * Checks the battle console through the lines it logs. Each test changes the battle through
 * WorldSceneMgr or the battle systems, steps frames so that the console can notice, and compares
 * all of its lines with an expected list. The comparison covers order and number, so a surplus
 * line fails as surely as a lost one. Where the frames() calls stand therefore matters: they
 * decide which changes the console sees together.
 */
#include "app/battle_console.h"
#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/gs.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/units/tests/battle_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A running battle with the console already in the scene. The console is added last, after the
// runtime is loaded and the battle has started, so its first look is at a battle without units.
struct Console : test::BattleWorld {
    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        WorldSceneMgr::StartBattle();
        GameObject::create("console").addComponent<app::BattleConsole>();
    }
    // Gathers the info lines with the console's prefix since the start of the test, so an expected
    // list has to tell the whole story from the unit's creation on.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (auto& t : log.texts(LogLevel::Info))
            if (t.starts_with("battle: ")) out.push_back(t);
        return out;
    }
};

TEST_F(Console, WritesWhatChangedOnceAFrame) {
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 10001);
    frames();
    // The ground position goes in as x, then z: 0.5 and -3 come out as (0.50, 0.00, -3.00). Move
    // and turn fall in the same frame and are expected as one line.
    WorldSceneMgr::UpdatePostion(1, 101, 1, 0.5f, -3, 0, 0.4f);
    WorldSceneMgr::UpdateRotation(1, 101, 1, 90, 0, -1);
    WorldSceneMgr::CreateDamageText(101, -250, 1);
    frames();
    // Nothing changes before this second step, which must add no line.
    frames();
    WorldSceneMgr::RemoveObj(1, 101, 0);
    frames();
    const std::vector<std::string> expected{
        "battle: unit 101 created hero 10001 camp 1 at (0.00, 0.00, -3.50)",
        "battle: unit 101 at (0.50, 0.00, -3.00) facing 90.0",
        "battle: damage text -250 type 1 on unit 101",
        "battle: unit 101 removed",
    };
    EXPECT_EQ(lines(), expected) << "one line per change, nothing for a frame without one";
}

TEST_F(Console, AUnitOfANewBattleIsANewUnit) {
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 10001);
    frames();
    // The restart and the new unit with the same id fall between two looks of the console, yet it
    // must report the old unit's removal first and then a creation, not a move from one place to
    // the other.
    WorldSceneMgr::StartBattle();
    WorldSceneMgr::CreateChar(1, 101, 2, 1, 0, 0, 0, 1, 10001);
    frames();
    const std::vector<std::string> expected{
        "battle: unit 101 created hero 10001 camp 1 at (0.00, 0.00, -3.50)",
        "battle: unit 101 removed",
        "battle: unit 101 created hero 10001 camp 1 at (1.00, 0.00, 0.00)",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(Console, WritesAFreezeItsReleaseAndWhereTheScaleIsHeaded) {
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 10001);
    settle();
    GS::FreezeASystem()->CreateFreezeAction(101, 1);
    // The first value, 0.5, is expected as "scale 1.50": the line names the scale being headed
    // for, not those on the way, and appears once although two steps follow.
    GS::ScaleSystem()->CreateAction({Value(101), Value(2), Value::box(std::make_shared<std::vector<float>>(
                                                               std::vector<float>{0.5f, 0.2f, 0, 0.2f}))});
    frames();
    frames();
    GS::FreezeASystem()->StopFreezeAction(101, 1);
    frames();
    const std::vector<std::string> expected{
        "battle: unit 101 created hero 10001 camp 1 at (0.00, 0.00, -3.50)",
        "battle: unit 101 frozen",
        "battle: unit 101 scale 1.50",
        "battle: unit 101 no longer frozen",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(Console, WritesTheDisplayComponentAndWhatTheFirstRendererWears) {
    WorldSceneMgr::CreateChar(1, 101, 1, 0, -3.5f, 0, 0, 1, 10001);
    settle();
    // The actor's first renderer, as a battle actor's behaviour lists it.
    ZqActorLoader& loader = *WorldSceneMgr::GetCharacterUnit(101)->actorLoader;
    // The assertion ends the test here if the actor has no root, as the lines below dereference
    // it.
    Transform* root = loader.transRoot.get();
    ASSERT_TRUE(root);
    auto& body = root->find("body")->gameObject().addComponent<MeshRenderer>();
    auto& behaviour = root->gameObject().addComponent<ZqActorBehaviour>();
    behaviour.listRenderer = {Ref<Renderer>(&body)};
    loader.actorBehaviour = Ref<ZqActorBehaviour>(&behaviour);
    // Lets the console see the renderer before its material is changed. What it wears now counts
    // as its own, which is why the glow is reported later and going back to no material reads as
    // "restored".
    frames();
    GameObject& scene = GameObject::create("Root");
    scene.addComponent<ActorDisplayMgr>();
    auto glow = std::make_shared<Material>(Shader::Named("Glow"));
    glow->name = "hero_body_glow";
    body.sharedMaterial = glow;
    frames();
    body.sharedMaterial = nullptr;
    frames();
    // Taking the display component away must add no line, so the expected list ends with the
    // restored material.
    destroyImmediate(scene);
    frames();
    const std::vector<std::string> expected{
        "battle: unit 101 created hero 10001 camp 1 at (0.00, 0.00, -3.50)",
        "battle: display component on Root",
        "battle: unit 101 material hero_body_glow",
        "battle: unit 101 material restored",
    };
    EXPECT_EQ(lines(), expected) << "what it wore at first is its own; a display gone says nothing";
}

} // namespace
} // namespace zq
