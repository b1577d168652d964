/*
 * Keeps a process-wide list of delayed actions that moves only when Update is called. Registering
 * adds an entry and returns a handle that can cancel it; Update counts every entry down and runs
 * the expired ones. One mutex guards the list, while handle numbers come from a separate atomic
 * counter.
 */
#include "chat/client/data/time_event_mgr.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace zq::parlo {

namespace {
struct TimeEvent {
    float leftTime = 0;
    std::function<void()> action;
    TimeEventHandle handle;
};
struct Timer {
    std::mutex mu;
    std::list<TimeEvent> timeEvents;
};
Timer& timer() {
    static Timer t;
    return t;
}
std::atomic<std::int16_t> g_index{0};
} // namespace

// Pre-increment makes the first handle 1, and the atomic keeps simultaneous callers from drawing
// the same number.
std::int16_t TimeEventHandle::CreateHandle() { return static_cast<std::int16_t>(++g_index); }

TimeEventHandle TimeEventMgr::RegisterTimeEvent(float delayTime, std::function<void()> action) {
    TimeEventHandle h{TimeEventHandle::CreateHandle()};
    auto& t = timer();
    std::lock_guard lk(t.mu);
    t.timeEvents.push_back({delayTime, std::move(action), h});
    return h;
}

// An unknown handle changes nothing. An action that Update has already taken off the list can no
// longer be cancelled here.
void TimeEventMgr::RemoveTimeEvent(TimeEventHandle handle) {
    auto& t = timer();
    std::lock_guard lk(t.mu);
    for (auto it = t.timeEvents.begin(); it != t.timeEvents.end(); ++it)
        if (it->handle == handle) {
            t.timeEvents.erase(it);
            return;
        }
}

void TimeEventMgr::Update(float deltaTime) {
    // Due actions are collected first and run after the lock is released, so an action may itself
    // register or remove timers without deadlocking on the non-recursive mutex.
    std::vector<std::function<void()>> due;
    {
        auto& t = timer();
        std::lock_guard lk(t.mu);
        for (auto it = t.timeEvents.end(); it != t.timeEvents.begin();) {
            --it;
            it->leftTime -= deltaTime;
            // The test is strict: a delay of 0 waits for the next tick with a positive deltaTime.
            // A delay of 0.05 with ticks of 0.02 leaves 0.03, 0.01, then -0.01, so it fires on the
            // third.
            if (it->leftTime < 0) {
                due.push_back(std::move(it->action));
                // erase returns the element behind the erased one, already counted down, and the
                // next --it steps to the unvisited one before it. As the walk is backwards,
                // actions due together run newest first.
                it = t.timeEvents.erase(it);
            }
        }
    }
    for (auto& a : due)
        if (a) a();
}

std::size_t TimeEventMgr::Count() {
    auto& t = timer();
    std::lock_guard lk(t.mu);
    return t.timeEvents.size();
}

void TimeEventMgr::Clear() {
    auto& t = timer();
    std::lock_guard lk(t.mu);
    t.timeEvents.clear();
}

} // namespace zq::parlo
