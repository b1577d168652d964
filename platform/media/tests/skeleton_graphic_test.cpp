#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/skeleton_graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

struct Skeletons : ::testing::Test {
    void SetUp() override {
        engine.scenes().createScene("main");
        data = std::make_shared<SkeletonData>();
        data->animations = {{"idle", 1.0f}, {"win", 0.5f}};
        GameObject& g = GameObject::create("coin");
        g.setActive(false);
        graphic = &g.addComponent<SkeletonGraphic>();
        graphic->setSkeletonData(data);
        graphic->startingAnimation = "idle";
        graphic->startingLoop = true;
        g.setActive(true);
    }
    Engine engine;
    std::shared_ptr<SkeletonData> data;
    SkeletonGraphic* graphic = nullptr;
};

// A looping animation completes once a loop; a queued one follows at the
// current one's end; completion reaches the entry's and the state's hooks.
TEST_F(Skeletons, LoopsCompletionsAndQueue) {
    auto& state = graphic->AnimationState();
    auto idle = state.GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animation, "idle");
    std::vector<std::string> completes;
    state.Complete = [&](TrackEntry& e) { completes.push_back(e.animation); };
    engine.step(0.5);
    engine.step(0.75);
    EXPECT_EQ(idle->completions, 1);
    auto win = state.AddAnimation(0, "win", false, 0);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(state.GetCurrent(0), idle) << "queued until idle's end";
    engine.step(0.75);
    EXPECT_EQ(state.GetCurrent(0), win);
    engine.step(0.5);
    EXPECT_EQ(win->completions, 1);
    engine.step(0.5);
    EXPECT_EQ(win->completions, 1) << "an animation that does not loop completes once";
    EXPECT_EQ(completes, (std::vector<std::string>{"idle", "idle", "win"}));
    EXPECT_EQ(state.started(), (std::vector<std::string>{"0:idle loop", "0:win"}));
}

// Unknown names give null; empty animations carry their mix; clearing
// leaves no current entry; the setup pose is counted; data durations.
TEST_F(Skeletons, EmptyAnimationsClearAndSetupPose) {
    auto& state = graphic->AnimationState();
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(data->FindAnimation("dance"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("win")->duration, 0.5f);
    auto empty = state.SetEmptyAnimation(1, 0.2f);
    EXPECT_EQ(empty->animation, SkeletonAnimationState::kEmpty);
    EXPECT_FLOAT_EQ(empty->mixDuration, 0.2f);
    auto next = state.AddEmptyAnimation(0, 0.3f, 0.25f);
    engine.step(0.3);
    EXPECT_EQ(state.GetCurrent(0), next) << "a positive delay counts from the current entry's start";
    graphic->skeleton().SetToSetupPose();
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->skeleton().setupPoses(), 1);
    graphic->freeze = true;
    state.SetAnimation(0, "idle", false);
    engine.step(1.0);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.f) << "a frozen graphic does not advance";
}

// Named events reach the handlers as the entry's time passes them, every
// lap of a loop; a handler that removes itself hears no more, and one that
// replaces the track's entry ends that step's events.
TEST_F(Skeletons, NamedEventsReachTheHandlersEachLap) {
    data->events["idle"] = {{"step", 0.25f}, {"land", 0.75f}};
    data->events["win"] = {{"cheer", 0.0f}, {"bow", 0.1f}};
    auto& state = graphic->AnimationState();
    std::vector<std::string> heard;
    state.AddEventHandler(
        [&](TrackEntry& e, std::string_view name) { heard.push_back(e.animation + ":" + std::string(name)); });
    engine.step(0.5);
    engine.step(1.0); // passes "land", then "step" of the next lap
    EXPECT_EQ(heard, (std::vector<std::string>{"idle:step", "idle:land", "idle:step"}));
    int once = 0;
    int id = 0;
    id = state.AddEventHandler([&](TrackEntry&, std::string_view) {
        ++once;
        state.RemoveEventHandler(id);
        state.SetAnimation(0, "win", false);
    });
    heard.clear();
    engine.step(0.3); // "land" at 0.75: the second handler replaces the entry
    EXPECT_EQ(once, 1);
    EXPECT_EQ(state.eventHandlerCount(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"idle:land"}));
    heard.clear();
    engine.step(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"win:cheer", "win:bow"}));
}

} // namespace
} // namespace zq
