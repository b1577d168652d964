/*
 * Tests the controller over a legacy Animation component: playing clips by name, speed, pause,
 * progress, and the way root-motion settings reach an EngRootMotion. The fixture supplies an
 * engine, and a step of it lets freshly added components initialise before the checks. The first
 * test puts the Animation on a child to cover the search below the controller's object; the second
 * compares an object without the root-motion component to one with it.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/legacy_animation.h"
#include "render/animation/animation_controller.h"
#include "render/animation/eng_root_motion.h"

#include <gtest/gtest.h>

namespace zq::RavorOzadod::Battle {
namespace {

struct LegacyController : ::testing::Test {
    LogCapture log;
    Engine engine;
    // Reset on both sides so that no singleton state passes between tests; the destructor's reset
    // runs while engine and log still exist.
    LegacyController() { resetSingletons(); }
    ~LegacyController() override { resetSingletons(); }
};

TEST_F(LegacyController, PlaysTheComponentsClipsByNameWithItsSpeeds) {
    GameObject& root = GameObject::create("hero");
    GameObject& body = GameObject::create("body", &root.transform());
    auto& anim = body.addComponent<Animation>();
    anim.AddClip({"idle", 2, WrapMode::Loop});
    anim.AddClip({"attack", 0.5f, WrapMode::Once});
    auto& ctl = root.addComponent<AnimationController>();
    engine.step(0.1);
    EXPECT_EQ(ctl.controller.get(), &anim);
    EXPECT_EQ(ctl.clipDic.size(), 2u) << "filled from the component's clips";
    EXPECT_EQ(*ctl.GetCurrentAnimationName(), "") << "no state yet";
    ctl.Play("attack", 0, false, 0, 0.1f, 1, ActionClipKey::None);
    ASSERT_FALSE(anim.plays().empty());
    EXPECT_EQ(anim.plays().back().clip, "attack");
    EXPECT_TRUE(anim.plays().back().crossFade);
    EXPECT_FLOAT_EQ(anim.plays().back().fadeLength, 0.1f);
    EXPECT_EQ(*ctl.GetCurrentAnimationName(), "attack");
    EXPECT_FLOAT_EQ(ctl.GetCurrentLength(), 0.5f);
    EXPECT_TRUE(ctl.IsPlaying());
    ctl.setTimeScale(0.5f);
    ctl.SetPlaySpeed(2);
    // Time scale 0.5 times speed 2.
    EXPECT_FLOAT_EQ(anim.GetState("attack")->speed, 1);
    ctl.Pause();
    EXPECT_FALSE(ctl.IsPlaying());
    ctl.Resume();
    EXPECT_FLOAT_EQ(anim.GetState("attack")->speed, 1) << "the speed the play found";
    ctl.Stop();
    EXPECT_FLOAT_EQ(anim.GetState("attack")->speed, 0);
    // 0.75 s into a 0.5 s clip is 1.5 lengths, and the whole loop is dropped.
    anim.GetState("attack")->time = 0.75f;
    EXPECT_FLOAT_EQ(ctl.GetCurrentAnimationProgress(0), 0.5f);
    const std::size_t plays = anim.plays().size();
    ctl.Play("fly", 0, false, 0, 0.1f, 1, ActionClipKey::None);
    EXPECT_EQ(anim.plays().size(), plays) << "a name not found plays nothing";
}

TEST_F(LegacyController, RootMotionGoesThroughTheComponentWhenThereIsOne) {
    GameObject& go = GameObject::create("hero");
    auto& ctl = go.addComponent<AnimationController>();
    EXPECT_FALSE(ctl.UseRootMotion());
    EXPECT_FLOAT_EQ(ctl.RootMotionRatio(), 1) << "without the component";
    // With no component to take them, these writes need only return without failing.
    ctl.setRootMotionRatio(0.3f);
    ctl.setUseRootMotion(true);
    auto& other = GameObject::create("other").addComponent<AnimationController>();
    auto& rm = other.gameObject().addComponent<EngRootMotion>();
    // Must be set before the step, which is when the component saves its start ratio.
    rm.ratio = 0.7f;
    engine.step(0.1);
    other.setUseRootMotion(false);
    EXPECT_FALSE(rm.enabled());
    // Changed while disabled, so that enabling has something to undo: the 0.2 must give way to the
    // saved 0.7.
    rm.ratio = 0.2f;
    other.setUseRootMotion(true);
    EXPECT_TRUE(other.UseRootMotion());
    EXPECT_FLOAT_EQ(other.RootMotionRatio(), 0.7f) << "the start ratio again";
    other.setRootMotionRatio(0.4f);
    EXPECT_FLOAT_EQ(rm.ratio, 0.4f);
}

} // namespace
} // namespace zq::RavorOzadod::Battle
