#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A sequence: A (1 s, 0 -> 10) then a 0.5 s gap, with B (0 -> 100 over 0.5 s)
// inserted at 0.25 s; played twice, restarting. Sampled in the engine's tween
// phase at frames of 0.25 s; beside it a tween with an id is killed early.
TEST(Tweens, SequenceSampledAtFixedTimes) {
    Engine engine;
    TweenManager tm(engine);
    float a = -1, b = -1, c = -1;
    int steps = 0, completes = 0;
    auto seq = std::make_shared<Sequence>();
    auto ta = TweenManager::DOFloat(0, 10, 1, [&](float v) { a = v; });
    ta->SetEase(Ease::Linear);
    auto tb = TweenManager::DOFloat(0, 100, 0.5f, [&](float v) { b = v; });
    tb->SetEase(Ease::Linear);
    seq->Append(ta).AppendInterval(0.5f).Insert(0.25f, tb);
    seq->SetLoops(2).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(seq->duration(), 1.5f);
    tm.Play(seq);
    auto tc = TweenManager::DOFloat(0, 1, 1, [&](float v) { c = v; });
    tc->SetId("fade").SetEase(Ease::Linear);
    tm.Play(tc);

    struct Row {
        float a, b;
    };
    // Times 0.25, 0.5, ... 3.0.
    const Row expected[] = {{2.5f, 0}, {5, 50}, {7.5f, 100}, {10, 100}, {10, 100}, {0, 0},
                            {2.5f, 0}, {5, 50}, {7.5f, 100}, {10, 100}, {10, 100}, {10, 100}};
    for (int i = 0; i < 12; ++i) {
        engine.step(0.25);
        EXPECT_NEAR(a, expected[i].a, 1e-4) << "frame " << i;
        EXPECT_NEAR(b, expected[i].b, 1e-4) << "frame " << i;
        if (i == 1) {
            EXPECT_NEAR(c, 0.5f, 1e-5);
            EXPECT_EQ(tm.Kill("fade"), 1);
            EXPECT_EQ(tm.Kill("fade"), 0);
        }
        if (i == 5) {
            EXPECT_EQ(steps, 1);
            EXPECT_EQ(completes, 0);
        }
    }
    EXPECT_NEAR(c, 0.5f, 1e-5); // killed where it was
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tm.PlayingCount(), 0);
}

TEST(Tweens, DelayDefaultEaseYoyoAndTargets) {
    Engine engine;
    TweenManager tm(engine);
    auto& go = GameObject::create("Panel");
    auto& rt = go.addComponent<RectTransform>();
    rt.anchoredPosition = {0, 0};
    auto t = tm.DOAnchorPos(rt, {100, 0}, 1);
    t->SetDelay(0.5f);
    engine.step(0.25);
    EXPECT_EQ(rt.anchoredPosition.x, 0);
    engine.step(0.75); // 0.5 s into the tween: OutQuad gives 0.75
    EXPECT_NEAR(rt.anchoredPosition.x, 75, 1e-3);
    float v = 0;
    auto y = tm.Play(TweenManager::DOFloat(0, 1, 1, [&](float x) { v = x; }));
    y->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    engine.step(1.25);
    EXPECT_NEAR(v, 0.75f, 1e-4);
    engine.step(1.0);
    EXPECT_NEAR(v, 0, 1e-4);
    EXPECT_TRUE(y->isComplete());
    // The time scale stops tweens with game time.
    engine.time().setTimeScale(0);
    auto z = tm.Play(TweenManager::DOFloat(0, 1, 1, [&](float x) { v = x; }));
    engine.step(0.5);
    EXPECT_EQ(v, 0);
    (void)z;
}

} // namespace
} // namespace zq
