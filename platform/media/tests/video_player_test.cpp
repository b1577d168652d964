/*
 * Steps an engine by hand to check that a video player's clock ignores the game's time scale,
 * survives a pause and behaves at the clip's end.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/video_player.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Time runs by unscaled time × playback speed; the end calls
// loopPointReached and stops the player unless it loops.
TEST(VideoPlayer, PlaysToItsEndOrLoops) {
    Engine engine;
    engine.scenes().createScene("main");
    auto clip = std::make_shared<VideoClip>();
    clip->length = 2;
    clip->frameRate = 30;
    GameObject& g = GameObject::create("intro");
    g.setActive(false);
    auto& v = g.addComponent<VideoPlayer>();
    v.clip = clip;
    int ends = 0;
    v.loopPointReached = [&](VideoPlayer&) { ++ends; };
    g.setActive(true);
    EXPECT_TRUE(v.isPlaying());
    engine.time().setTimeScale(0);
    engine.step(1.0);
    EXPECT_DOUBLE_EQ(v.time(), 1.0);
    EXPECT_EQ(v.frame(), 30);
    v.Pause();
    engine.step(1.0);
    v.Play();
    EXPECT_EQ(v.plays(), 1) << "resuming a pause is not a new play";
    v.playbackSpeed = 2;
    // At speed 2 this adds 1.5 s to the 1.0 s already played, so 2.5 passes the length of 2.
    engine.step(0.75);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(ends, 1);
    v.isLooping = true;
    v.Play();
    // 2.5 s at speed 2 is 5 s of clip, which wraps to 1.0.
    engine.step(2.5);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_DOUBLE_EQ(v.time(), 1.0);
    EXPECT_EQ(ends, 2);
}

} // namespace
} // namespace zq
