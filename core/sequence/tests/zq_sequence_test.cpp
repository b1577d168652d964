/*
 * Checks when items fire, in which order, and which sequences remain in the manager's list, mostly
 * by running engine frames of 1/64 s. Callbacks made by note append their name and frame number to
 * fired, which the tests read back through framesOf. Several tests stop, wake or create sequences
 * from inside a callback, while the manager is walking over its list. Some also call the update
 * functions directly, to see an exception or to choose the time step.
 */
#include "core/common/singleton_registry.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

// Frame times that binary floats hold exactly, so firing frames are exact.
constexpr double kDt = 1.0 / 64;

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        root = &GameObject::create("root");
        mgr = &root->addComponent<ZqSequenceMgr>();
    }
    void TearDown() override { resetSingletons(); }
    std::int64_t frame() { return engine.time().frameCount(); }
    // A callback that notes its name and the frame it fired in.
    ZqSequenceCallback note(std::string name) {
        // Captures the fixture by pointer, so the callback must not run after the test has ended;
        // the name is copied.
        return ZqSequenceCallback::from([this, name](const ZqSequenceParams&) {
            fired.push_back({name, frame()});
        });
    }
    void steps(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    std::vector<std::int64_t> framesOf(const std::string& name) const {
        std::vector<std::int64_t> out;
        for (auto& f : fired)
            if (f.first == name) out.push_back(f.second);
        return out;
    }

    Engine engine;
    GameObject* root = nullptr;
    ZqSequenceMgr* mgr = nullptr;
    std::vector<std::pair<std::string, std::int64_t>> fired;
};

TEST_F(Sequences, FiringFramesOfOneShotsLoopsAndLimits) {
    struct Case {
        const char* name;
        std::vector<float> delays;
        bool loop;
        float interval;
        int loopTimes;
        int frames;
        // Frames each item fired in, per item.
        std::vector<std::vector<std::int64_t>> want;
        bool stillListed;
    };
    // The firing limit is tested only when a cycle has emptied. With limit 3 and two items the
    // count goes 3, 2, 1 in the first cycle, so a second one begins; it reaches 0 at the third
    // firing, the fourth still plays, and then the sequence stops.
    const Case cases[] = {
        // Strictly after the delay: delay 0 fires in the first frame with time.
        {"delay 0", {0.0f}, false, 0, -1, 3, {{1}}, false},
        {"one shot, two items", {0.5f, 1.0f}, false, 0, -1, 200, {{33}, {65}}, false},
        // About 1, 4 and 7 s: each cycle counts from the frame its last item fired.
        {"loop, interval 2, delay 1", {1.0f}, true, 2, -1, 460, {{65, 258, 451}}, true},
        {"three firings, one item: three cycles", {0.25f}, true, 0, 3, 200, {{17, 34, 51}}, false},
        {"three firings, two items: two whole cycles",
         {0.25f, 0.5f},
         true,
         0,
         3,
         200,
         {{17, 50}, {33, 66}},
         false},
        {"limit 0 still plays the first cycle", {0.25f}, true, 0, 0, 200, {{17}}, false},
        {"not looping ignores the limit", {0.25f}, false, 0, 5, 200, {{17}}, false},
    };
    // For interval 2 and delay 1, the first firing is at frame 65; later cycles need more than 3
    // s, which takes 193 frames, giving 258 and 451.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        auto s = mgr->CreateSequence();
        for (std::size_t i = 0; i < c.delays.size(); ++i) s->Add(c.delays[i], note(std::to_string(i)));
        // The engine's frame count runs on from case to case, so firings are compared relative to
        // this start.
        const std::int64_t start = frame();
        s->Start(c.loop, c.interval, c.loopTimes);
        steps(c.frames);
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            std::vector<std::int64_t> got;
            for (auto f : framesOf(std::to_string(i))) got.push_back(f - start);
            EXPECT_EQ(got, c.want[i]) << "item " << i;
        }
        EXPECT_EQ(mgr->Contains(s.get()), c.stillListed);
        if (c.stillListed) {
            s->Stop();
            EXPECT_FALSE(mgr->Contains(s.get()));
            const auto before = fired.size();
            // Stop emptied the items and left the manager, so a new Start has nothing to play and
            // nobody to update it.
            s->Start(c.loop, c.interval, c.loopTimes);
            steps(100);
            EXPECT_EQ(fired.size(), before) << "a stopped sequence is out of the list for good";
        }
    }
    EXPECT_EQ(mgr->SequenceCount(), 0u);
}

TEST_F(Sequences, TimeScaleZeroHoldsEverySequence) {
    auto s = mgr->CreateSequence();
    s->Add(0.0f, note("a"));
    s->Start();
    engine.time().setTimeScale(0);
    // Each frame adds 0 s, and 0 is not greater than a delay of 0, so even an item due at once
    // waits.
    steps(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(s->ExecutedTime(), 0.0f);
    engine.time().setTimeScale(1);
    steps(1);
    EXPECT_EQ(framesOf("a").size(), 1u);
}

TEST_F(Sequences, PauseAndContinueFromInsideACallback) {
    auto s = mgr->CreateSequence();
    std::shared_ptr<ZqSequence> other;
    s->Add(0.25f, ZqSequenceCallback::from([&](const ZqSequenceParams&) {
               fired.push_back({"pause", frame()});
               // Pause takes effect from the next update: the running one still finishes its walk
               // and removes this item.
               s->Pause();
           }));
    s->Add(0.5f, note("late"));
    s->Start();
    steps(40);
    EXPECT_EQ(framesOf("pause").size(), 1u);
    EXPECT_TRUE(framesOf("late").empty()) << "paused: time stands still";
    EXPECT_EQ(s->ItemCount(), 1u) << "the fired item is gone, the other kept";
    EXPECT_TRUE(mgr->Contains(s.get()));
    const std::int64_t resumed = frame();
    s->Continue();
    steps(40);
    EXPECT_EQ(framesOf("pause").size(), 1u) << "fired items do not fire again";
    ASSERT_EQ(framesOf("late").size(), 1u);
    // The pause came at 17/64 s; the other item fires at 33/64 s, so 16 frames are left.
    EXPECT_EQ(framesOf("late")[0] - resumed, 16) << "0.25 s of time remained";
    EXPECT_FALSE(mgr->Contains(s.get()));

    // Continue from a callback of another sequence; Continue on a sequence never started.
    fired.clear();
    auto idle = mgr->CreateSequence();
    idle->Add(0.0f, note("idle"));
    auto waker = mgr->CreateSequence();
    waker->Add(0.0f, ZqSequenceCallback::from([&](const ZqSequenceParams&) { idle->Continue(); }));
    waker->Start();
    // idle was created first, so the pass has already gone by it, not running, when waker calls
    // Continue.
    steps(1);
    EXPECT_TRUE(framesOf("idle").empty()) << "woken after its place in the pass";
    steps(1);
    EXPECT_EQ(framesOf("idle").size(), 1u);
    EXPECT_FALSE(mgr->Contains(idle.get())) << "runs as started without looping";
}

TEST_F(Sequences, AStopDuringThePassSkipsNoOtherSequence) {
    struct Case {
        const char* name;
        // Creation order; "X" stops `target` in its callback.
        std::vector<std::string> order;
        std::string target;
    };
    const Case cases[] = {
        {"X stops itself first in the list", {"X", "A", "B"}, "X"},
        {"X stops itself in the middle", {"A", "X", "B"}, "X"},
        {"X stops the one ahead", {"A", "X", "B"}, "A"},
        {"X stops the one behind", {"A", "X", "B"}, "B"},
        {"X ends as a one-shot", {"A", "X", "B"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map only looks sequences up by name; the manager's list keeps the order of creation,
        // which the cases are about.
        std::map<std::string, std::shared_ptr<ZqSequence>> seq;
        for (const std::string& n : c.order) seq[n] = mgr->CreateSequence();
        for (auto& [n, s] : seq) {
            if (n == "X") {
                std::string target = c.target;
                s->Add(0.0f, ZqSequenceCallback::from([&seq, target](const ZqSequenceParams&) {
                           if (!target.empty()) seq[target]->Stop();
                       }));
                // When X loops, the interval of 100 s keeps it from firing again within the three
                // frames, so its stop call happens once.
                if (target.empty()) s->Start();
                else s->Start(true, 100, -1);
            } else {
                s->Add(100.0f, note(n));
                s->Start(true, 0, -1);
            }
        }
        // Three frames of 0.25 s stay far below the 100 s delays, so nobody but X fires and the
        // executed time shows how many frames each one received.
        steps(3, 0.25);
        for (auto& [n, s] : seq) {
            const bool stopped = n == c.target || (n == "X" && c.target.empty());
            EXPECT_EQ(mgr->Contains(s.get()), !stopped) << n;
            if (n == "X") continue;
            // A stopped one was cleared at its stop; the others ran all three frames.
            if (!stopped) EXPECT_FLOAT_EQ(s->ExecutedTime(), 0.75f) << n;
            else EXPECT_FALSE(s->IsStart()) << n;
        }
        // In each case exactly one sequence has left: the target, or X when it ends by itself.
        EXPECT_EQ(mgr->SequenceCount(), seq.size() - 1);
        for (auto& [n, s] : seq) s->Stop();
        EXPECT_EQ(mgr->SequenceCount(), 0u);
    }
}

TEST_F(Sequences, ItemsAndSequencesAddedDuringAnUpdate) {
    auto s = mgr->CreateSequence();
    s->Add(0.0f, ZqSequenceCallback::from([&](const ZqSequenceParams&) {
               fired.push_back({"first", frame()});
               // The walk over the items reads the length again each turn, so this item fires in
               // the same update, after the second one.
               s->Add(0.0f, note("added, due at once"));
               // The new sequence goes to the end of the list, which the pass still reaches; the
               // list keeps it alive after this local pointer is gone.
               auto made = mgr->CreateSequence();
               made->Add(0.0f, note("made in a callback"));
               made->Start();
           }));
    s->Add(0.0f, note("second"));
    s->Start(true, 1, -1);
    steps(1);
    std::vector<std::string> names;
    for (auto& f : fired) names.push_back(f.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"first", "second", "added, due at once", "made in a callback"}));
    EXPECT_EQ(s->ItemCount(), 2u) << "the next cycle holds the items of Start, not the one added after it";
    EXPECT_EQ(s->CycleOffset(), 1.0f);
    EXPECT_TRUE(mgr->Contains(s.get()));
}

TEST_F(Sequences, ParametersReachTheCallback) {
    auto s = mgr->CreateSequence();
    std::vector<std::string> got;
    auto cb = ZqSequenceCallback::from([&](const ZqSequenceParams& p) {
        // Gives the count and the first value, as in 2:x, or none when Add got no parameters.
        got.push_back(p ? std::to_string(p->size()) + ":" + (*p)[0].toString() : "none");
    });
    s->Add(0.0f, cb, std::vector<Value>{Value("x"), Value(2)});
    s->Add(0.0f, cb);
    s->Start();
    steps(1);
    EXPECT_EQ(got, (std::vector<std::string>{"2:x", "none"}));
    EXPECT_THROW(s->Add(0.0f, nullptr), std::invalid_argument);
}

TEST_F(Sequences, AThrowingCallbackEndsThePassAtItsSequence) {
    auto bad = mgr->CreateSequence();
    bad->Add(0.0f, note("before"));
    bad->Add(0.0f, ZqSequenceCallback::from(
                       [](const ZqSequenceParams&) { throw std::runtime_error("callback failed"); }));
    bad->Add(0.0f, note("after"));
    // Keeps bad from running empty, which would stop it and take it out of the list.
    bad->Add(50.0f, note("later"));
    auto behind = mgr->CreateSequence();
    behind->Add(100.0f, note("never"));
    behind->Start();
    bad->Start();
    // Called directly, so that the exception reaches the test instead of the engine's log. bad was
    // created first, so it is updated ahead of behind although it started later.
    EXPECT_THROW(mgr->UpdateSequences(0.25f), std::runtime_error);
    EXPECT_EQ(bad->ItemCount(), 2u) << "the fired items, the failing one too, are removed";
    EXPECT_EQ(behind->ExecutedTime(), 0.0f) << "the pass ended at the failing sequence";
    // The second pass goes on with the remaining items: bad reaches 0.5 s while behind gets its
    // first 0.25 s.
    mgr->UpdateSequences(0.25f);
    EXPECT_EQ(framesOf("after").size(), 1u);
    EXPECT_EQ(bad->ExecutedTime(), 0.5f);
    EXPECT_EQ(behind->ExecutedTime(), 0.25f);

    // Through the engine, the error is logged and the frames go on.
    LogCapture log;
    bad->Add(0.0f,
             ZqSequenceCallback::from([](const ZqSequenceParams&) { throw std::runtime_error("again"); }));
    // The first frame fails and does not reach behind; by the second the failing item is gone, and
    // behind gains 1/64 s.
    steps(2);
    EXPECT_TRUE(log.contains("again"));
    EXPECT_EQ(behind->ExecutedTime(), 0.25f + static_cast<float>(kDt)) << "held up in the failing frame only";
}

TEST_F(Sequences, ManagerEndsItsSequencesWhenDestroyed) {
    auto s = mgr->CreateSequence();
    s->Add(0.25f, note("a"));
    s->Start(true, 0, -1);
    auto alone = std::make_shared<ZqSequence>();
    alone->Add(0.0f, note("alone"));
    alone->Start();
    steps(2);
    EXPECT_TRUE(framesOf("alone").empty()) << "a sequence made alone is not in the manager's list";
    alone->Update(0.1f);
    EXPECT_EQ(framesOf("alone").size(), 1u);
    mgr->RemoveFromList(nullptr);
    mgr->RemoveFromList(alone.get());
    EXPECT_EQ(ZqSequenceMgr::Instance(), mgr);
    // The test still holds s, so it can see that the manager cleared it rather than just dropping
    // its pointer.
    destroyImmediate(*mgr);
    EXPECT_FALSE(s->IsStart());
    EXPECT_EQ(s->ItemCount(), 0u);
    EXPECT_EQ(ZqSequenceMgr::Instance(), nullptr);
    s->Stop(); // its manager is gone: nothing to leave
}

} // namespace
} // namespace zq
