#include "platform/engine/input_script.h"
#include "platform/engine/input_script_player.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/screen_projection.h"
#include "platform/engine/tests/test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

TEST(InputScript, EventsComeInTimeOrderAndBadScriptsAreRefused) {
    const auto s = InputScript::parse(R"({"zq-input": 1, "events": [
        {"t": 0.7, "release": true}, {"t": 0.5, "press": [1, 2]}, {"t": 0.6, "move": [3, 4], "screen": true}]})");
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].kind, InputScript::Event::Kind::Press);
    EXPECT_EQ(s.events()[0].at, (Vector2{1, 2}));
    EXPECT_FALSE(s.events()[0].screen);
    EXPECT_TRUE(s.events()[1].screen);
    EXPECT_EQ(s.events()[2].kind, InputScript::Event::Kind::Release);
    for (const char* text : {"[]", R"({"zq-input": 2, "events": []})", R"({"zq-input": 1, "events": [{"press": [1, 2]}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "press": [1]}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "jump": true}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "press": [1, 2], "screen": 1}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "click": 3}]})",
                             R"({"zq-input": 1, "events": [{"t": 1, "click": ""}]})", "not json"})
        EXPECT_THROW(InputScript::parse(text), std::invalid_argument) << text;
}

// What the frame's readers see: the first finger, the mouse's button and
// where the pointer is.
struct Seen {
    int touches;
    bool began, down, held, up;
    Vector2 at;
    bool operator==(const Seen&) const = default;
};
Seen seen(Engine& e) {
    const auto& in = e.input();
    const auto& p = PointerInput::of(e);
    return {static_cast<int>(in.touches.size()), !in.touches.empty() && in.touches[0].began, in.mouseButton0Down,
            p.mouseButton0Held, p.mouseButton0Up, in.mousePosition};
}

// World points go through the engine's projection, screen points do not;
// the press, the hold, the release and the frame after each read alike by
// finger and by mouse.
TEST(InputScript, PressMoveReleaseSetTheFingerAndTheMouseFrameByFrame) {
    test::EngineFixture f;
    ScreenProjection::of(f.engine).worldToScreen = [](Vector3 w) -> std::optional<Vector2> {
        return Vector2{w.x * 100 + 540, w.y * 100 + 960};
    };
    auto s = InputScript::parse(R"({"zq-input": 1, "events": [{"t": 0.1, "press": [1, -2]},
        {"t": 0.2, "move": [20, 30], "screen": true}, {"t": 0.3, "release": true}]})");
    const std::vector<std::pair<double, Seen>> frames = {
        {0.0, {0, false, false, false, false, {540, 960}}},
        {0.1, {1, true, true, true, false, {640, 760}}},
        {0.15, {1, false, false, true, false, {640, 760}}},
        {0.2, {1, false, false, true, false, {20, 30}}},
        {0.3, {0, false, false, false, true, {20, 30}}},
        {0.4, {0, false, false, false, false, {20, 30}}},
    };
    for (const auto& [t, want] : frames) {
        s.apply(f.engine, t);
        EXPECT_EQ(seen(f.engine), want) << "at " << t;
    }
    EXPECT_TRUE(s.idle());
    // Without a projection a world point is a screen point.
    ScreenProjection::of(f.engine).worldToScreen = nullptr;
    auto plain = InputScript::parse(R"({"zq-input": 1, "events": [{"t": 0, "press": [3, 4]}]})");
    plain.apply(f.engine, 0);
    EXPECT_EQ(f.engine.input().touches.at(0).position, (Vector2{3, 4}));
}

// A press and its release due in the same frame still tap: down for that
// frame, up in the next.
TEST(InputScript, APressAndReleaseInOneFrameStillTap) {
    test::EngineFixture f;
    auto s = InputScript::parse(R"({"zq-input": 1, "events": [{"t": 0.01, "press": [5, 6]}, {"t": 0.02, "release": true}]})");
    s.apply(f.engine, 0.05);
    EXPECT_EQ(seen(f.engine), (Seen{1, true, true, true, false, {5, 6}}));
    EXPECT_FALSE(s.idle());
    s.apply(f.engine, 0.1);
    EXPECT_EQ(seen(f.engine), (Seen{0, false, false, false, true, {5, 6}}));
    s.apply(f.engine, 0.15);
    EXPECT_TRUE(s.idle());
}

// The player runs a script in the engine's frames from the time it was
// given; a bad script leaves the one playing; a second script takes over,
// lifting the finger the first held.
TEST(InputScriptPlayer, PlaysInTheEnginesFramesAndASecondScriptTakesOver) {
    test::EngineFixture f;
    auto& player = InputScriptPlayer::of(f.engine);
    f.engine.step(0.1);
    player.Play(R"({"zq-input": 1, "events": [{"t": 0.2, "press": [1, 1]}]})");
    EXPECT_TRUE(player.playing());
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine).touches, 0);
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine), (Seen{1, true, true, true, false, {1, 1}}));
    EXPECT_THROW(player.Play("{}"), std::invalid_argument);
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine), (Seen{1, false, false, true, false, {1, 1}}));
    player.Play(R"({"zq-input": 1, "events": [{"t": 0.2, "press": [2, 2]}, {"t": 0.3, "release": true}]})");
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine), (Seen{0, false, false, false, true, {1, 1}}));
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine), (Seen{1, true, true, true, false, {2, 2}}));
    f.engine.step(0.1);
    EXPECT_EQ(seen(f.engine).up, true);
    EXPECT_TRUE(player.playing());
    f.engine.step(0.1);
    EXPECT_FALSE(player.playing());
}

} // namespace
} // namespace zq
