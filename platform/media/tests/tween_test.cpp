#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pose.h"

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
    rt.setAnchoredPosition({0, 0});
    auto t = tm.DOAnchorPos(rt, {100, 0}, 1);
    t->SetDelay(0.5f);
    engine.step(0.25);
    EXPECT_EQ(rt.anchoredPosition().x, 0);
    engine.step(0.75); // 0.5 s into the tween: OutQuad gives 0.75
    EXPECT_NEAR(rt.anchoredPosition().x, 75, 1e-3);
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

// A getter tween starts where its value is when it first samples; a paused
// tween holds there and goes on from the same place once played.
TEST(Tweens, GetterTweensPauseAndPlay) {
    Engine engine;
    TweenManager tm(engine);
    float value = 2;
    auto t = tm.Play(TweenManager::DOTo([&] { return value; }, [&](float x) { value = x; }, 4, 1));
    t->SetEase(Ease::Linear);
    value = 3; // read when it first samples, not when made
    engine.step(0.5);
    EXPECT_NEAR(value, 3.5f, 1e-4);
    t->Pause();
    EXPECT_FALSE(t->isPlaying());
    engine.step(10);
    EXPECT_NEAR(value, 3.5f, 1e-4);
    EXPECT_TRUE(t->isActive());
    t->Play();
    engine.step(0.25);
    EXPECT_NEAR(value, 3.75f, 1e-4);
    engine.step(1);
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(t->isPlaying());
    auto& go = GameObject::create("Model");
    auto s = tm.Play(tm.DOScale(go.transform(), 1.5f, 1));
    engine.step(2);
    EXPECT_EQ(go.transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
}

// A sequence plays its children itself: one made by the manager is not
// advanced a second time by it, and a zero-length child still sets its end.
TEST(Tweens, SequenceChildrenLeaveTheManagerAndZeroLengthOnesSample) {
    Engine engine;
    TweenManager tm(engine);
    auto& go = GameObject::create("body");
    auto seq = std::make_shared<Sequence>();
    seq->Append(tm.DOScale(go.transform(), {0.2f, 0.2f, 1}, 0));
    auto grow = tm.DOScale(go.transform(), {1, 1, 1}, 1);
    grow->SetEase(Ease::Linear);
    seq->Append(grow);
    tm.Play(seq);
    EXPECT_EQ(tm.PlayingCount(), 1) << "only the sequence plays on the manager";
    EXPECT_EQ(tm.KillTarget(&go.transform()), 0) << "children go with their sequence";
    engine.step(0.5);
    EXPECT_NEAR(go.transform().localScale().x, 0.6f, 1e-4) << "from 0.2, half way, once";
    engine.step(0.5);
    EXPECT_NEAR(go.transform().localScale().x, 1, 1e-4);
    EXPECT_FALSE(seq->isActive());
}

TEST(Tweens, OutQuartAndOutBounce) {
    struct Case {
        Ease ease;
        float t, want;
    };
    const Case cases[] = {
        {Ease::OutQuart, 0, 0},        {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::OutQuart, 1, 1},
        {Ease::OutBounce, 0, 0},       {Ease::OutBounce, 0.2f, 0.3025f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f}, {Ease::OutBounce, 0.95f, 0.984531f}, {Ease::OutBounce, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.want, 1e-4) << static_cast<int>(c.ease) << " at " << c.t;
}

// A UI object's local position is its rectangle's: a zero-length tween and
// a slide begun in the same frame sample in start order, so the slide starts
// where the jump put the body, and the rectangle follows.
TEST(Tweens, LocalMovesOfUiObjectsSampleInStartOrder) {
    Engine engine;
    TweenManager tm(engine);
    auto& canvas = GameObject::create("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    auto& body = GameObject::create("body", &canvas.transform());
    auto& rt = body.addComponent<RectTransform>();
    rt.setAnchorMin({0, 1});
    rt.setAnchorMax({0, 1});
    rt.setAnchoredPosition({10, -20});
    Vector3 home = UiPose::localPosition(body.transform());
    tm.DOLocalMove(body.transform(), home + Vector3{750, 0, 0}, 0)->SetEase(Ease::Linear);
    tm.DOLocalMove(body.transform(), home, 0.27f)->SetEase(Ease::OutQuart);
    engine.step(0.0);
    EXPECT_NEAR(rt.anchoredPosition().x, 760, 1e-3) << "the jump sampled first; the slide starts there";
    engine.step(0.135);
    float half = 750 * (1 - evaluateEase(Ease::OutQuart, 0.5f));
    EXPECT_NEAR(rt.anchoredPosition().x, 10 + half, 1e-2);
    engine.step(0.2);
    EXPECT_NEAR(rt.anchoredPosition().x, 10, 1e-4);
    EXPECT_NEAR(rt.anchoredPosition().y, -20, 1e-4);

    // Relative moves take their end from where they start.
    auto up = tm.DOLocalMoveY(body.transform(), -22, 0.1f);
    up->SetRelative().SetEase(Ease::Linear);
    engine.step(0.1);
    EXPECT_NEAR(rt.anchoredPosition().y, -42, 1e-4);
    // A world move puts the pivot at a screen point.
    tm.DOMove(body.transform(), {100, 200, 0}, 0);
    engine.step(0.0);
    Vector3 at = UiPose::position(body.transform());
    EXPECT_NEAR(at.x, 100, 1e-3);
    EXPECT_NEAR(at.y, 200, 1e-3);
    EXPECT_EQ(tm.KillTarget(&body.transform()), 0) << "every tween has ended";
}

TEST(Tweens, StartUpdateAndKillCallbacks) {
    Engine engine;
    TweenManager tm(engine);
    std::vector<std::string> log;
    auto t = tm.Play(TweenManager::DOFloat(0, 1, 0.5f, [](float) {}));
    t->SetDelay(0.2f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    engine.step(0.1);
    EXPECT_TRUE(log.empty()) << "still in its delay";
    engine.step(0.2);
    engine.step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
    log.clear();
    auto k = tm.Play(TweenManager::DOFloat(0, 1, 1, [](float) {}));
    k->OnKill([&] { log.push_back("killed"); }).OnComplete([&] { log.push_back("completed"); });
    engine.step(0.1);
    k->Kill();
    k->Kill();
    EXPECT_EQ(log, (std::vector<std::string>{"killed"})) << "once, and no completion";
}

TEST(Tweens, RotationTheShortWayAndPathsInThreeDimensions) {
    Engine engine;
    TweenManager tm(engine);
    auto& coin = GameObject::create("coin");
    coin.transform().setEulerAngles({0, 350, 0});
    tm.DORotate(coin.transform(), {0, 10, 0}, 1)->SetEase(Ease::Linear);
    engine.step(0.5);
    EXPECT_LT(Quaternion::angle(coin.transform().rotation(), Quaternion::euler(0, 0, 0)), 0.01f)
        << "through 0, not through 180";
    engine.step(0.5);
    EXPECT_LT(Quaternion::angle(coin.transform().rotation(), Quaternion::euler(0, 10, 0)), 0.01f);

    coin.transform().setPosition({0, 0, 0});
    tm.DOPath(coin.transform(), {{3, 0, 0}, {3, 4, 0}, {3, 4, 2}}, 1)->SetEase(Ease::Linear);
    engine.step(0.5); // half of the length 9: 1.5 up the second segment
    Vector3 p = coin.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 1.5f, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    engine.step(0.5);
    p = coin.transform().position();
    EXPECT_NEAR(p.z, 2, 1e-4);
}

} // namespace
} // namespace zq
