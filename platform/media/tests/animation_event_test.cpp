#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/media/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Notes each event it receives with the animator's state time; "hide" also
// hides its object, "leave" plays another state.
struct Listener : Component, IMessageReceiver {
    std::vector<std::string>* out = nullptr;
    bool onMessage(std::string_view method) override {
        auto* a = gameObject().getComponent<Animator>();
        out->push_back(std::string(method));
        if (method == "hide") gameObject().setActive(false);
        if (method == "leave") a->Play("rest");
        const bool heard = method != "unheard";
        if (method == "destroy") destroyImmediate(gameObject());
        return heard;
    }
};

std::shared_ptr<AnimatorController> clip(bool loop, std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer base;
    AnimatorControllerState play;
    play.name = "play";
    play.clip = "swing";
    play.length = 1;
    play.loop = loop;
    AnimatorControllerState rest;
    rest.name = "rest";
    base.states = {play, rest};
    c->layers = {base};
    c->clipEvents["swing"] = std::move(events);
    return c;
}

struct Case {
    const char* name;
    bool loop;
    std::vector<AnimationEvent> events;
    std::vector<double> steps;
    std::vector<std::string> heard;
};

// Each event once as the time passes it (one at the start too), the laps of
// a loop raising them again, and a receiver that hides the object or leaves
// the state ending the events of that step.
TEST(AnimationEvent, EventsFireAsTheStateTimePassesThem) {
    const std::vector<Case> cases = {
        {"start, middle, past the end",
         false,
         {{0, "a"}, {0.5f, "b"}, {1.0f, "c"}},
         {0.25, 0.25, 0.25, 0.25, 0.25, 0.25},
         {"a", "b", "c"}},
        {"one long step raises all that it passes, in time order",
         false,
         {{0.2f, "a"}, {0.4f, "b"}},
         {0.9},
         {"a", "b"}},
        {"a loop raises them again each lap", true, {{0.5f, "tick"}}, {0.4, 0.4, 0.4, 0.4, 0.4}, {"tick", "tick"}},
        {"hiding the object stops the rest", false, {{0.1f, "hide"}, {0.2f, "after"}}, {0.5, 0.5}, {"hide"}},
        {"leaving the state stops the rest", false, {{0.1f, "leave"}, {0.2f, "after"}}, {0.5, 0.5}, {"leave"}},
        {"destroying the object stops the rest", false, {{0.1f, "destroy"}, {0.2f, "after"}}, {0.5, 0.5},
         {"destroy"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.scenes().createScene("main");
        std::vector<std::string> heard;
        GameObject& g = GameObject::create("hero");
        g.addComponent<Listener>().out = &heard;
        auto& anim = g.addComponent<Animator>();
        anim.setController(clip(c.loop, c.events));
        for (double dt : c.steps) engine.step(dt);
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

TEST(AnimationEvent, AnEventNobodyTakesWarnsAndTheOthersStillFire) {
    Engine engine;
    engine.scenes().createScene("main");
    LogCapture log;
    std::vector<std::string> heard;
    GameObject& g = GameObject::create("hero");
    g.addComponent<Listener>().out = &heard;
    g.addComponent<Animator>().setController(clip(false, {{0.1f, "unheard"}, {0.2f, "b"}}));
    engine.step(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"unheard", "b"}));
    const auto warnings = log.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "animation event unheard of state play on hero has no receiver");
}

// A state without a clip, or one whose clip has no events, raises nothing.
TEST(AnimationEvent, EventsBelongToTheClip) {
    auto c = clip(false, {{0.1f, "a"}});
    EXPECT_NE(c->eventsOf("swing"), nullptr);
    EXPECT_EQ(c->eventsOf(""), nullptr);
    EXPECT_EQ(c->eventsOf("other"), nullptr);
}

} // namespace
} // namespace zq
