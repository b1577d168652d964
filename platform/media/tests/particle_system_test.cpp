#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/particle_system.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Particles : ::testing::Test {
    void SetUp() override { engine.scenes().createScene("main"); }
    ParticleSystem& make(const char* name, float duration, bool loop, float delay) {
        GameObject& g = GameObject::create(name);
        g.setActive(false);
        auto& p = g.addComponent<ParticleSystem>();
        p.main.duration = duration;
        p.main.loop = loop;
        p.main.startDelay = delay;
        g.setActive(true);
        return p;
    }
    Engine engine;
};

// A 2 s system delayed 1 s: it waits (emitting nothing), runs 2 s, stops.
TEST_F(Particles, StartDelayThenDurationThenStop) {
    auto& p = make("fx", 2, false, 1);
    EXPECT_TRUE(p.isPlaying()) << "plays on awake";
    engine.step(0.5);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_FLOAT_EQ(p.delayLeft(), 0.5f);
    engine.step(1.0);
    EXPECT_TRUE(p.isEmitting());
    EXPECT_FLOAT_EQ(p.time(), 0.5f);
    EXPECT_EQ(p.particleCount(), 5) << "10 a second for half a second";
    engine.step(1.5);
    EXPECT_TRUE(p.isStopped());
    EXPECT_FLOAT_EQ(p.time(), 2.f);
}

// The delay multiplier is the constant delay; simulation speed scales time;
// a paused system holds, and Play resumes it where it was.
TEST_F(Particles, MultiplierSpeedAndPause) {
    auto& p = make("fx", 4, true, 1);
    p.Stop();
    p.main.setStartDelayMultiplier(2);
    EXPECT_FLOAT_EQ(p.main.startDelay, 2.f) << "a constant delay is its multiplier";
    p.main.simulationSpeed = 2;
    p.Play();
    engine.step(1.0);
    EXPECT_FLOAT_EQ(p.delayLeft(), 0.f) << "2 s of delay pass in 1 s at speed 2";
    engine.step(0.5);
    EXPECT_FLOAT_EQ(p.time(), 1.f);
    p.Pause();
    engine.step(1.0);
    EXPECT_TRUE(p.isPaused());
    EXPECT_FLOAT_EQ(p.time(), 1.f);
    p.Play();
    engine.step(1.75);
    EXPECT_FLOAT_EQ(p.time(), 0.5f) << "a looping system wraps at its duration";
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.playCount(), 2) << "resuming a pause is not a new play";
}

// Calls reach the children's systems unless asked not to; hiding stops and
// clears them, showing restarts those that play on awake.
TEST_F(Particles, ChildrenAndHiding) {
    auto& root = make("root", 5, true, 0);
    auto& child = make("child", 5, true, 0);
    child.transform().setParent(&root.transform());
    child.main.playOnAwake = false;
    engine.step(1.0);
    root.Pause();
    EXPECT_TRUE(child.isPaused());
    root.Stop(false);
    EXPECT_TRUE(root.isStopped());
    EXPECT_TRUE(child.isPaused());
    root.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    root.Play();
    engine.step(1.0);
    EXPECT_GT(root.particleCount(), 0);
    root.gameObject().setActive(false);
    EXPECT_TRUE(root.isStopped());
    EXPECT_EQ(root.particleCount(), 0);
    root.gameObject().setActive(true);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FLOAT_EQ(root.time(), 0.f);
    EXPECT_TRUE(child.isStopped()) << "the child does not play on awake";
}

} // namespace
} // namespace zq
