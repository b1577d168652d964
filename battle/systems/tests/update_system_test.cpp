#include "battle/systems/update_system.h"
#include "battle/systems/update_system_behaviour.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
namespace {

// Records its ticks into a shared list: "<name> <dt> <timeSinceUpdate>".
struct Agent : IUpdateAgent {
    Agent(std::string n, std::vector<std::string>& out) : name(std::move(n)), ticks(out) {}
    void OnUpdate(float dt, float since) override {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.2f %.2f", name.c_str(), dt, since);
        ticks.push_back(line);
        if (fail) throw std::runtime_error("agent " + name + " failed");
        if (onTick) onTick();
    }
    std::string name;
    std::vector<std::string>& ticks;
    bool fail = false;
    std::function<void()> onTick;
};

class UpdateSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        clock = std::make_shared<ManualRealClock>();
        system = std::make_unique<UpdateSystem>(UpdateSystem::Mode::Update, clock);
    }
    void TearDown() override {
        system.reset();
        resetSingletons();
    }
    // One frame of 0.1 s of game time; the real clock moves by real.
    void frame(double real = 1) {
        clock->advance(real);
        engine.step(0.1);
    }
    std::vector<std::string> take() { return std::exchange(ticks, {}); }

    Engine engine;
    LogCapture log;
    std::shared_ptr<ManualRealClock> clock;
    std::unique_ptr<UpdateSystem> system;
    std::vector<std::string> ticks;
    Agent a{"a", ticks}, b{"b", ticks}, c{"c", ticks};
};

TEST_F(UpdateSystemTest, AddedAgentsTickFromTheNextTickInTheOrderTheyCame) {
    system->AddAgent(&b);
    system->AddAgent(&a);
    EXPECT_TRUE(system->Agents().empty()) << "nothing reaches the ticking set before the next tick";
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"b 0.10 1.00", "a 0.10 1.00"}));
    frame(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"b 0.10 3.00", "a 0.10 3.00"}));
}

TEST_F(UpdateSystemTest, TheQueueTablesHoldAndThePoolKeepsItsCount) {
    const int pooled = system->PooledModifies();
    EXPECT_EQ(pooled, 16) << "16 records are made with each scheduler";

    // Added and removed before the next tick: never ticked, no record lost.
    system->AddAgent(&a);
    system->RemoveAgent(&a);
    EXPECT_EQ(system->PendingCount(), 0u);
    EXPECT_EQ(system->PooledModifies(), pooled);
    frame();
    EXPECT_TRUE(take().empty());

    // Ticking, removed and added again: no gap, the time origin stays.
    system->AddAgent(&a);
    frame(1);
    take();
    system->RemoveAgent(&a);
    system->AddAgent(&a);
    frame(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.10 2.00"}));
    EXPECT_EQ(system->PooledModifies(), pooled);

    // Adding an agent that ticks already changes nothing.
    system->AddAgent(&a);
    EXPECT_EQ(system->PendingCount(), 0u);

    // A reset of a ticking agent counts from the moment of the reset.
    frame(5);
    take();
    clock->advance(0.5);
    system->ResetAgent(&a);
    frame(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.10 1.00"}));

    // A reset of a pending addition only moves its time origin.
    system->AddAgent(&b);
    clock->advance(3);
    system->ResetAgent(&b);
    frame(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.10 5.00", "b 0.10 1.00"}));

    // Remove after reset removes; reset after remove changes nothing.
    system->ResetAgent(&a);
    system->RemoveAgent(&a);
    system->RemoveAgent(&b);
    system->ResetAgent(&b);
    frame(1);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(system->Agents().empty());
    EXPECT_EQ(system->PooledModifies(), pooled);
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

// The two states the tables repair cannot be reached through them; the
// probe puts the queue in them directly.
struct ProbedSystem : UpdateSystem {
    using UpdateSystem::setQueueState;
    using UpdateSystem::UpdateSystem;
};

TEST_F(UpdateSystemTest, TheTwoInconsistentQueueStatesAreRepairedWithAWarning) {
    using Op = UpdateSystem::Modify::Operation;
    ProbedSystem probe(UpdateSystem::Mode::LateUpdate, clock);
    // A pending reset of an agent that does not tick: an add becomes an
    // add, a removal drops it.
    probe.setQueueState(&a, Op::Reset, false);
    probe.AddAgent(&a);
    probe.setQueueState(&b, Op::Reset, false);
    probe.RemoveAgent(&b);
    EXPECT_EQ(probe.PendingCount(), 1u);
    // A pending add of an agent that ticks already: a reset becomes a reset.
    probe.setQueueState(&c, Op::Add, true);
    clock->advance(2);
    probe.ResetAgent(&c);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"pending reset opeartion without updating agent",
                                        "pending reset opeartion without updating agent",
                                        "pending add opeartion with updating agent already"}));
    frame(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"c 0.10 1.00", "a 0.10 3.00"}));
}

TEST_F(UpdateSystemTest, ChangesQueuedDuringATickWaitForTheNextOne) {
    system->AddAgent(&a);
    a.onTick = [&] {
        system->AddAgent(&b);
        system->RemoveAgent(&a);
    };
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.10 1.00"}));
    a.onTick = nullptr;
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"b 0.10 1.00"}));
}

TEST_F(UpdateSystemTest, AFailingAgentIsLoggedAndTheOthersStillTick) {
    system->AddAgent(&a);
    system->AddAgent(&b);
    system->AddAgent(&c);
    b.fail = true;
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.10 1.00", "b 0.10 1.00", "c 0.10 1.00"}));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"UpdateSystem: an agent's tick failed: agent b failed"}));
}

TEST_F(UpdateSystemTest, AnAgentThatGoesFirstLeavesNoPointerBehind) {
    {
        Agent gone("gone", ticks);
        UpdateAgentLink link;
        link.join(system.get(), &gone);
        frame();
        EXPECT_EQ(take(), (std::vector<std::string>{"gone 0.10 1.00"}));
    }
    frame();
    EXPECT_TRUE(take().empty());
    // And a scheduler that goes first is not touched by the link.
    Agent late("late", ticks);
    UpdateAgentLink link;
    link.join(system.get(), &late);
    system.reset();
}

TEST_F(UpdateSystemTest, SchedulersShareOneComponentThatTicksEachInItsPhase) {
    UpdateSystemBehaviour* shared = system->Behaviour();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->gameObject().name(), "UpdateSystemBehaviour");
    EXPECT_EQ(shared->gameObject().scene(), &engine.scenes().dontDestroyOnLoadScene());
    UpdateSystem late(UpdateSystem::Mode::LateUpdate, clock);
    UpdateSystem fixed(UpdateSystem::Mode::FixedUpdate, clock);
    EXPECT_EQ(late.Behaviour(), shared) << "the second finds the object and joins its list";
    EXPECT_EQ(shared->systemList, (std::vector<UpdateSystem*>{system.get(), &late, &fixed}));
    int objects = 0;
    for (GameObject* g : engine.scenes().dontDestroyOnLoadScene().rootGameObjects())
        if (g->name() == "UpdateSystemBehaviour") ++objects;
    EXPECT_EQ(objects, 1);

    system->AddAgent(&a);
    late.AddAgent(&b);
    fixed.AddAgent(&c);
    engine.time().setFixedDeltaTime(0.05f);
    frame();
    // Two fixed steps in a frame of 0.1 s, the per-frame, then the late one.
    EXPECT_EQ(take(), (std::vector<std::string>{"c 0.05 1.00", "c 0.05 1.00", "a 0.10 1.00", "b 0.10 1.00"}));
}

TEST_F(UpdateSystemTest, ThePreTickHookRunsFirstWithUnscaledTimeAndIsGuarded) {
    system->AddAgent(&a);
    engine.time().setTimeScale(0.5f);
    UpdateSystemBehaviour::SetPreTickHook([&](float dt) {
        char line[32];
        std::snprintf(line, sizeof line, "commands %.2f", dt);
        ticks.push_back(line);
    });
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"commands 0.10", "a 0.05 1.00"}))
        << "every command of a frame reaches the systems before they tick";
    UpdateSystemBehaviour::SetPreTickHook([](float) { throw std::runtime_error("drain failed"); });
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a 0.05 2.00"}));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "UpdateSystemBehaviour: the frame's battle commands failed: drain failed"}));
}

TEST_F(UpdateSystemTest, TheStartHookRunsWhenTheComponentStarts) {
    int started = 0;
    UpdateSystemBehaviour::SetStartHook([&] { ++started; });
    frame();
    frame();
    EXPECT_EQ(started, 1);
}

TEST(UpdateSystemWithoutEngine, OnlyWorksInRuntime) {
    resetSingletons();
    try {
        UpdateSystem s(UpdateSystem::Mode::Update);
        FAIL() << "made without an engine";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "update system only works in runtime");
    }
}

} // namespace
} // namespace zq
