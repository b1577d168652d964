/*
 * Exercises the systems that change an actor's state: freezing, hidden meshes, health bars,
 * scaling, motion changes and camera targets. The tests make a character, send requests through
 * the GS accessors, step the engine with frames() where time matters, and read the outcome from
 * the loader, the scene, the system's own lists or the events sent.
 */
#include "battle/systems/camera_effect_system.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/hide_bar_system.h"
#include "battle/systems/hide_mesh_system.h"
#include "battle/systems/motion_change_system.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/systems/tests/battle_views_stage.h"
#include "core/events/zq_event_mgr.h"
#include "platform/media/virtual_camera.h"
#include "platform/render/mesh_renderer.h"
#include "world/actors/zq_actor_behaviour.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Boxes the floats as a shared vector, the form in which the third value of a scale or motion
// request carries its parameters.
Value floats(std::vector<float> v) { return Value::box(std::make_shared<std::vector<float>>(std::move(v))); }

// The helpers dereference the unit and its loader unchecked, so character(id) must have run before
// they are used.
struct ActorStates : test::BattleViews {
    ZqActorLoader& loader(int id) { return *BattleUnitRegistry::Instance().GetCharacterUnit(id)->actorLoader; }
    Animator* animator(int id) { return loader(id).animator.get(); }
    Transform& root(int id) { return *loader(id).transRoot.get(); }
    // One axis stands for the whole scale.
    float scale(int id) { return root(id).localScale().x; }
    // Gives the actor renderers on "body" and "weapon", listed by its behaviour.
    void withMeshes(int id) {
        // The model needs children named "body" and "weapon", because the result of find is
        // dereferenced.
        Transform& r = root(id);
        auto& behaviour = r.gameObject().addComponent<ZqActorBehaviour>();
        for (const char* n : {"body", "weapon"}) {
            auto& mesh = r.find(n)->gameObject().addComponent<MeshRenderer>();
            behaviour.listRenderer.push_back(Ref<Renderer>(&mesh));
        }
        loader(id).actorBehaviour = Ref<ZqActorBehaviour>(&behaviour);
    }
    // Reads the node's own flag, so a hidden parent does not make a child count as hidden.
    bool shown(int id, const char* path) { return root(id).find(path)->gameObject().activeSelf(); }
};

TEST_F(ActorStates, TheLastFreezeRemovedReleasesAndTicksHoldTheAnimation) {
    character(101);
    auto& f = *GS::FreezeASystem();
    f.CreateFreezeAction(101, 1);
    f.CreateFreezeAction(101, 2);
    ASSERT_NE(animator(101), nullptr);
    EXPECT_TRUE(loader(101).freezeForbidAniState);
    EXPECT_EQ(animator(101)->speed, 0);
    animator(101)->speed = 1; // something else resumes it
    frames(1);
    EXPECT_EQ(animator(101)->speed, 0) << "each tick holds it again";
    f.Pause();
    // Set back to 1 with no frame between here and the check, so the 0 must come from Resume
    // itself and not from a tick.
    animator(101)->speed = 1;
    f.Resume();
    EXPECT_EQ(animator(101)->speed, 0) << "a battle pause and resume never releases";
    f.StopFreezeAction(101, 1);
    EXPECT_TRUE(loader(101).freezeForbidAniState);
    f.StopFreezeAction(101, 2);
    EXPECT_FALSE(loader(101).freezeForbidAniState);
    // The release restores the loader's own speed, not a fixed 1.
    EXPECT_EQ(animator(101)->speed, loader(101).AnimatorSpeed);
    f.CreateFreezeAction(555, 1);
    EXPECT_TRUE(f.freezeActions().at(555).empty()) << "an unknown character's list is made, empty";
}

TEST_F(ActorStates, TwoHidesOfDifferentMeshesShowBothAtTheSecondRemoval) {
    character(101);
    withMeshes(101);
    auto& h = *GS::HideSystem();
    const std::vector<std::string> body{"body"}, weapon{"weapon"};
    h.CreateHideAction(101, 1, &body);
    h.CreateHideAction(101, 2, &weapon);
    EXPECT_FALSE(shown(101, "body"));
    EXPECT_FALSE(shown(101, "weapon"));
    // Entry 2 hides just the weapon, yet the body stays hidden too: meshes come back when the
    // actor's last hide is removed.
    h.StopHideAction(101, 1);
    EXPECT_FALSE(shown(101, "body")) << "while others remain nothing shows";
    h.StopHideAction(101, 2);
    EXPECT_TRUE(shown(101, "body"));
    EXPECT_TRUE(shown(101, "weapon"));
    // A null list hides the whole model; entry 4 then adds a single mesh on top of it.
    h.CreateHideAction(101, 3, nullptr);
    h.CreateHideAction(101, 4, &body);
    EXPECT_FALSE(root(101).gameObject().activeSelf());
    h.StopHideAction(101, 3);
    h.StopHideAction(101, 4);
    EXPECT_TRUE(root(101).gameObject().activeSelf()) << "the whole model, hidden by any, shows";
    EXPECT_TRUE(shown(101, "body"));
}

TEST_F(ActorStates, AHealthBarHideOnSlotTwelveIsEnemyIndexTwo) {
    character(101, 2, CharacterCampType::Enemy);
    character(102, 3, CharacterCampType::Friendly);
    std::vector<std::string> sent;
    ZqEventMgr::Instance().Register(3021, EventObjectHandler::from([&](const Value& v) {
                                        std::string s;
                                        // Joins the payload's values with a space after each, so
                                        // one string stands for one event.
                                        for (auto& item : *v.unbox<std::vector<Value>>()) s += item.toString() + " ";
                                        sent.push_back(s);
                                    }));
    auto& b = *GS::HBarSystem();
    b.CreateAction({Value(101), Value(7)});
    b.CreateAction({Value(101), Value(8)});
    b.CreateAction({Value(102), Value(9)});
    // Entry 8 still hides the bar, so this removal sends nothing; the next one takes out the last
    // entry and sends the false event.
    b.RemoveAction(101, 7);
    b.RemoveAction(101, 8);
    // No character has this id, so no event follows, and six calls give four events.
    b.CreateAction({Value(555), Value(1)});
    EXPECT_EQ(sent, (std::vector<std::string>{"2 2 true ", "2 2 true ", "1 3 true ", "2 2 false "}));
}

TEST_F(ActorStates, ScaleStacksPauseBelowAndRecoverOverTheirOwnTime) {
    SceneCharacter* c = character(101);
    c->SetPlaySpeed(2);
    auto& s = *GS::ScaleSystem();
    // Speed 2 halves both times: scaling takes 0.5 s and recovery 0.25 s. The wanted scale is 1 +
    // 0.5 = 1.5.
    s.CreateAction({Value(101), Value(1), floats({0.5f, 1, 0, 0.5f})});
    frames(31); // 0.5 s: the whole scaling time over speed 2
    EXPECT_NEAR(scale(101), 1.5f, 1e-3f);
    // The sum is 1 + 0.5 + 0.8 = 2.3, which the model shows as 2. The recovery of 1 becomes 0.5 s.
    s.CreateAction({Value(101), Value(2), floats({0.8f, 1, 0, 1})});
    frames(31);
    EXPECT_NEAR(scale(101), 2, 1e-3f) << "2.3 clamped";
    s.RemoveAction(101, 2);
    EXPECT_EQ(s.allActorScaleActions().at(101).size(), 2u) << "the top stays while it recovers";
    frames(32);
    EXPECT_NEAR(scale(101), 1.5f, 1e-3f);
    // The scale is back before the action leaves the stack, since its end is reported a tick after
    // the recovery count has passed 0.5 s.
    frames(2);
    EXPECT_EQ(s.allActorScaleActions().at(101).size(), 1u);
}

TEST_F(ActorStates, RemovingALowerScaleTweensTheTopToTheNewSum) {
    character(101);
    auto& s = *GS::ScaleSystem();
    s.CreateAction({Value(101), Value(1), floats({0.5f, 0.5f, 0, 0.5f})});
    frames(10);
    s.CreateAction({Value(101), Value(2), floats({0.8f, 2, 0, 1})});
    frames(10);
    // The lower entry has no recovery of its own: it is erased at once, and the top carries the
    // model on to 1 + 0.8 = 1.8.
    s.RemoveAction(101, 1);
    EXPECT_EQ(s.allActorScaleActions().at(101).size(), 1u);
    frames(150);
    EXPECT_NEAR(scale(101), 1.8f, 1e-3f);
}

TEST_F(ActorStates, ScaleValuesAddUpBeforeTheClamp) {
    character(101);
    auto& s = *GS::ScaleSystem();
    s.CreateAction({Value(101), Value(1), floats({-0.6f, 0.1f, 0, 0.1f})});
    s.CreateAction({Value(101), Value(2), floats({-0.6f, 0.1f, 0, 0.1f})});
    // The sum is 1 - 0.6 - 0.6 = -0.2, and the model stops at the lower bound of 0.05.
    frames(20);
    EXPECT_NEAR(scale(101), 0.05f, 1e-4f);
    s.CreateAction({Value(101), Value(3), floats({0.5f, 1})});
    EXPECT_EQ(s.allActorScaleActions().at(101).size(), 2u) << "a short list is dropped";
    s.Dispose();
    // Reads the wanted value and not the model's scale, because Dispose starts no tween.
    EXPECT_NEAR(loader(101).wantToScaleValue(), 1, 1e-5f) << "every value unregistered";
    EXPECT_TRUE(s.allActorScaleActions().empty());
}

TEST_F(ActorStates, ANewMotionChangeReplacesTheOldAtOnce) {
    character(101);
    auto& m = *GS::MotionCSystem();
    // The floats work as tween time, target and recovery time: "ui" reaches 1 in 0.5 s.
    m.CreateAction({Value(101), Value(1), floats({0.5f, 1, 0.5f})});
    frames(31);
    EXPECT_NEAR(loader(101).AnimatorGetFloat("ui"), 1, 1e-3f);
    m.CreateAction({Value(101), Value(2), floats({1, 3, 1})});
    frames(1);
    const float afterOne = loader(101).AnimatorGetFloat("ui");
    // The value climbs from 1 toward 3; a recovery of the old change would have pulled it below 1.
    EXPECT_GT(afterOne, 1) << "no recovery tween toward 0 in between";
    m.Pause();
    frames(10);
    EXPECT_FLOAT_EQ(loader(101).AnimatorGetFloat("ui"), afterOne);
    m.Resume();
    // The ten paused frames do not count; with the one before the pause, 62 frames cover the tween
    // of 1 s.
    frames(61);
    EXPECT_NEAR(loader(101).AnimatorGetFloat("ui"), 3, 1e-3f);
    m.RemoveAction(101, 2);
    frames(61);
    EXPECT_NEAR(loader(101).AnimatorGetFloat("ui"), 0, 1e-3f);
    // The entry stays in the map marked as deleted, unlike a scale action, which leaves its stack.
    EXPECT_TRUE(m.allActorsMotions().at(101)->HasDeleted);
}

TEST_F(ActorStates, DisposeKillsTheMotionTweens) {
    character(101);
    auto& m = *GS::MotionCSystem();
    m.CreateAction({Value(101), Value(1), floats({1, 1, 1})});
    // Ten frames stop the tween part of the way, so a tween that survived Dispose would still move
    // the value below.
    frames(10);
    const float v = loader(101).AnimatorGetFloat("ui");
    m.Dispose();
    frames(60);
    EXPECT_FLOAT_EQ(loader(101).AnimatorGetFloat("ui"), v);
    EXPECT_TRUE(m.allActorsMotions().empty());
}

TEST_F(ActorStates, TheCameraRigIsFoundAtStartOnly) {
    character(101);
    auto& ce = *GS::CESystem();
    ce.Start();
    EXPECT_FALSE(ce.haveEffect());
    // Without a rig the request is accepted and has no effect.
    ce.CreateAction(101, VcamEffectType::AddTarget);
    GameObject& rig = GameObject::create("BattleCMCamera", sceneRoot);
    rig.addComponent<CameraBrain>();
    auto& group = rig.addComponent<TargetGroup>();
    ce.CreateAction(101, VcamEffectType::AddTarget);
    EXPECT_TRUE(group.IsEmpty()) << "the rig came after the start";
    ce.Start();
    ASSERT_TRUE(ce.haveEffect());
    EXPECT_TRUE(log.contains("CameraEffectSystem target group: BattleCMCamera"));
    ce.CreateAction(101, VcamEffectType::AddTarget);
    // FindMember gives the member's index, and -1 when the target is not in the group.
    EXPECT_EQ(group.FindMember(&root(101)), 0);
    ce.RemoveAction(101, VcamEffectType::DeleteTarget);
    EXPECT_EQ(group.FindMember(&root(101)), -1);
    ce.CreateAction(101, VcamEffectType::AddTarget);
    ce.Dispose();
    EXPECT_FALSE(ce.haveEffect());
    EXPECT_EQ(group.FindMember(&root(101)), 0) << "members stay in the group";
    // The member outlives its actor: the entry remains in m_Targets and its target reads as null.
    destroyImmediate(root(101).gameObject());
    EXPECT_EQ(group.m_Targets.front().target.get(), nullptr) << "held weakly";
}

} // namespace
} // namespace zq
