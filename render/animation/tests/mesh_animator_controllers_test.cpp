/*
 * Runs the baking and the snapshot mesh controllers through the same play, pause, resume and speed
 * calls and expects the same results from both. The fixture builds a root object with the
 * controller and a child object with the Animator, then steps the engine once before a test reads
 * either. What is particular to one variant, such as the logged clip count or the name reported
 * for the current animation, is checked outside the shared loop.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "render/animation/mesh_bake_animator_controller.h"
#include "render/animation/mesh_snapshot_animator_controller.h"

#include <gtest/gtest.h>

namespace zq::RavorOzadod::Battle {
namespace {

// The log and the engine are members, so they exist before the constructor resets the singletons
// and still exist when the destructor resets them again.
struct MeshControllers : ::testing::Test {
    LogCapture log;
    Engine engine;
    MeshControllers() { resetSingletons(); }
    ~MeshControllers() override { resetSingletons(); }

    template <class C>
    std::pair<C*, Animator*> character(const std::string& name) {
        auto c = std::make_shared<AnimatorController>();
        AnimatorControllerLayer base;
        base.states = {AnimatorControllerState{"idle", "idle_clip", 2, true, 1, {}, {}},
                       AnimatorControllerState{"run", "run_clip", 1, true, 1.5f, {}, {}}};
        c->layers = {base};
        GameObject& root = GameObject::create(name);
        GameObject& body = GameObject::create("body", &root.transform());
        auto* animator = &body.addComponent<Animator>();
        animator->setController(c);
        auto* ctl = &root.addComponent<C>();
        engine.step(0.1);
        return {ctl, animator};
    }
};

TEST_F(MeshControllers, BothPlayTheAnimatorsStatesAndTakeTheStateAfter) {
    auto [bake, ba] = character<MeshBakeAnimatorController>("bake");
    auto [snap, sa] = character<MeshSnapshotAnimatorController>("snap");
    EXPECT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{"2"}) << "the bake variant counts its clips";
    EXPECT_EQ(bake->controller.get(), ba);
    for (MeshAnimatorControllerBase* c : {static_cast<MeshAnimatorControllerBase*>(bake),
                                         static_cast<MeshAnimatorControllerBase*>(snap)}) {
        c->Play("run", 0, false, 0, 0.2f, 1, ActionClipKey::None);
        EXPECT_EQ(c->clip->name, "run_clip");
        // The length stays 1 although the state runs at 1.5; divided by the speed it would be
        // about 0.67.
        EXPECT_FLOAT_EQ(c->GetCurrentLength(), 1);
        EXPECT_FLOAT_EQ(c->speed, 1.5f) << "the state's speed";
        EXPECT_TRUE(c->IsPlaying());
        c->Pause();
        EXPECT_FALSE(c->IsPlaying());
        c->Resume();
        c->setTimeScale(0.5f);
        c->SetPlaySpeed(2);
        // The time scale and the play speed multiply: 0.5 * 2 = 1. The state's own 1.5 does not
        // show up in the Animator's speed.
        EXPECT_FLOAT_EQ(c->controller->speed, 1);
        EXPECT_FLOAT_EQ(c->GetCurrentAnimationProgress(0), 0);
        c->Play("fly", 0, false, 0, 0.2f, 1, ActionClipKey::None);
        EXPECT_EQ(c->clip->name, "run_clip") << "a name not found plays nothing";
        EXPECT_FLOAT_EQ(c->RootMotionRatio(), 1);
    }
    EXPECT_EQ(*bake->GetCurrentAnimationName(), "run");
    EXPECT_EQ(*snap->GetCurrentAnimationName(), "run_clip");
    EXPECT_EQ(sa->stateChanges().back().reason, "CrossFadeInFixedTime");
}

} // namespace
} // namespace zq::RavorOzadod::Battle
