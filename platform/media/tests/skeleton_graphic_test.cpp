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

// Events are told as the animation plays past them: once per loop for a
// looping entry, once for the other, before the completion of that update;
// a handler that sets another animation ends the old one's events, and a
// removed handler hears nothing more.
TEST_F(Skeletons, EventsAreToldAsTheAnimationPlaysPastThem) {
    data->animations[0].events = {{"step", 0.25f}, {"blink", 0.75f}};
    data->animations[1].events = {{"cheer", 0.5f}};
    auto& state = graphic->AnimationState();
    state.SetAnimation(0, "idle", true);
    std::vector<std::string> heard;
    const int id = state.AddEventHandler([&](TrackEntry& e, const SkeletonEventData& ev) {
        heard.push_back(e.animation + ":" + ev.name);
    });
    state.Complete = [&](TrackEntry& e) { heard.push_back(e.animation + " done"); };
    engine.step(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"idle:step"}));
    engine.step(1.0); // 0.5 to 1.5: the loop's end between two events
    EXPECT_EQ(heard, (std::vector<std::string>{"idle:step", "idle:blink", "idle:step", "idle done"}));
    heard.clear();
    state.SetAnimation(0, "win", false);
    engine.step(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"win:cheer", "win done"}));
    engine.step(0.5);
    EXPECT_EQ(heard.size(), 2u) << "played out: nothing more";

    heard.clear();
    state.SetAnimation(0, "idle", true);
    const int swap = state.AddEventHandler([&](TrackEntry&, const SkeletonEventData& ev) {
        if (ev.name == "step") state.SetAnimation(0, "win", false);
    });
    engine.step(0.8);
    EXPECT_EQ(heard, (std::vector<std::string>{"idle:step"})) << "idle's blink went with it";
    state.RemoveEventHandler(id);
    state.RemoveEventHandler(swap);
    state.Complete = nullptr;
    engine.step(0.5);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(state.eventHandlerCount(), 0u);
}

// A skin made at run time takes in the parts of the data's skins.
TEST_F(Skeletons, ASkinMadeOfTheDatasSkins) {
    data->skins = {{"default", {"default"}}, {"kiem", {"kiem"}}};
    EXPECT_EQ(graphic->skeleton().skin(), nullptr);
    SkeletonSkin skin{"new-skin", {}};
    skin.AddSkin(*data->FindSkin("default"));
    skin.AddSkin(*data->FindSkin("kiem"));
    graphic->skeleton().SetSkin(skin);
    ASSERT_NE(graphic->skeleton().skin(), nullptr);
    EXPECT_EQ(graphic->skeleton().skin()->name, "new-skin");
    EXPECT_EQ(graphic->skeleton().skin()->parts, (std::vector<std::string>{"default", "kiem"}));
    EXPECT_EQ(data->FindSkin("gold"), nullptr);
}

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

} // namespace
} // namespace zq
