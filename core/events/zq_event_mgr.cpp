/*
 * Keeps handler lists per event id and delivers events to them at once, from a cache, or through
 * timer events that a per-frame pass counts down. Posting on the main thread links an event
 * straight into the running list, while other threads fill a buffer list that the next pass
 * appends. Removal by id only marks running events, and the next pass takes them out before it
 * fires anything. Changes to the handler map and the timer lists happen under lockTimerEvent,
 * whereas the main thread calls handlers and releases events outside it.
 */
#include "core/events/zq_event_mgr.h"

#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "resources/pools/zq_object_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zq {

using ZqFw::ZqObjectPool;

namespace {

// Toward zero, saturating, NaN as 0: what the device's CPU does, and defined
// for every float.
std::int32_t truncateToInt(float f) {
    if (std::isnan(f)) return 0;
    // The largest int32 has no exact float, so the test uses 2^31, which has one. 3e9 gives
    // 2147483647, while 3.9 and -3.9 pass both tests and become 3 and -3.
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// Calls every handler of the list as it is now; a list swapped in by one of
// the handlers takes effect for the next send, not this one.
template <class H, class... A>
void callAll(const HandlerList<H>& list, const A&... args) {
    if (!list) return;
    // A handler may clear the timer events, which resets the very pointer `list` refers to; this
    // reference keeps the vector alive until the walk ends.
    HandlerList<H> keep = list;
    for (const H& h : *keep) h(args...);
}

std::unique_ptr<TimerEvent> newTimerEvent(int eventType, float delayTime, int times) {
    auto ev = ZqObjectPool<TimerEvent>::Get();
    // The full delay comes before the first firing, so even a delay of 0 waits for an update whose
    // step is above 0.
    ev->Set(eventType, delayTime, times, true);
    return ev;
}

template <class H>
HandlerList<H> single(H handler) {
    return std::make_shared<const std::vector<H>>(1, std::move(handler));
}

} // namespace

void ZqEventMgr::settleAfterBusy() {
    if (!retired_.empty()) {
        // Moved out first, so a handler's destructor that calls back into the bus finds retired_
        // empty instead of half destroyed.
        auto retired = std::move(retired_);
    }
    // The pointer is a member of the bus it owns, so it goes into a local before the bus dies. No
    // member may be touched after this block.
    if (selfWhileBusy_) {
        auto dying = std::move(selfWhileBusy_); // may be this bus: the last thing done
    }
}

ZqEventMgr::~ZqEventMgr() = default;

// A busy bus ends up owning itself, a cycle that settleAfterBusy() breaks. An idle one is left in
// `forgotten`, still the caller's to destroy.
void ZqEventMgr::onForgotten(std::unique_ptr<ZqEventMgr>& forgotten) {
    if (forgotten->busy_ > 0) {
        ZqEventMgr* mgr = forgotten.get();
        mgr->selfWhileBusy_ = std::move(forgotten);
    }
}

// ---- registration ----

template <class H>
void ZqEventMgr::add(int eventType, HandlerList<H> ZqEventCallback::*slot, H handler) {
    if (!handler) return;
    // Outlives the lock below, so a list let go here is destroyed with the mutex free.
    HandlerList<H> old;
    std::lock_guard lock(lockTimerEvent);
    auto& set = allEventHandler[eventType];
    // The map owns the set and sendIndex_ only points to it, so the two gain and lose an id
    // together.
    if (!set) {
        set = ZqObjectPool<ZqEventCallback>::Get();
        sendIndex_.put(eventType, set.get());
    }
    HandlerList<H>& list = (*set).*slot;
    // Appending C to [A, B] builds a new [A, B, C]; a send already walking the old list still
    // calls just A and B.
    auto next = std::make_shared<std::vector<H>>();
    if (list) {
        next->reserve(list->size() + 1);
        *next = *list;
    }
    next->push_back(std::move(handler));
    old = std::exchange(list, std::move(next));
    if (busy_ > 0 && old) retired_.push_back(std::move(old));
}

template <class H>
void ZqEventMgr::remove(int eventType, HandlerList<H> ZqEventCallback::*slot, const H& handler) {
    // Read without the lock, which is sound because only the main thread changes the map.
    auto found = allEventHandler.find(eventType);
    if (found == allEventHandler.end()) return;
    ZqEventCallback& set = *found->second;

    HandlerList<H> next;
    bool removed = false;
    if (const HandlerList<H>& list = set.*slot) {
        auto last = std::find(list->rbegin(), list->rend(), handler);
        if (last != list->rend()) {
            removed = true;
            // Removing the sole handler leaves `next` null, which keeps the rule that an empty
            // list is null; IsEmpty() depends on it.
            if (list->size() > 1) {
                auto rest = std::make_shared<std::vector<H>>();
                rest->reserve(list->size() - 1);
                // Turns the reverse iterator into a forward one for the same element. Removing A
                // from [A, B, A] gives index 2, so the rest is [A, B].
                const auto at = std::next(last).base();
                rest->insert(rest->end(), list->begin(), at);
                rest->insert(rest->end(), std::next(at), list->end());
                next = std::move(rest);
            }
        }
    }

    // Declared before the lock, so the old list and the dropped events die
    // after it is released, on this thread.
    HandlerList<H> old;
    TimerList dropped;
    {
        // The swap and the drop of the id's buffered copies are one step: a
        // buffered copy still holding the old list would otherwise be the one
        // to outlive it, and another thread dropping it would destroy the
        // handler there (a Lua function's reference belongs to the main thread).
        std::lock_guard lock(lockTimerEvent);
        if (removed) old = std::exchange(set.*slot, std::move(next));
        // Runs even if the handler was not in the list: any Unregister for a known id also takes
        // that id's timer events.
        markForRemoval(eventType, dropped);
    }
    release(dropped);
    if (busy_ > 0 && old) retired_.push_back(std::move(old));

    if (set.IsEmpty()) {
        std::unique_ptr<ZqEventCallback> freed;
        {
            // Other threads look the id up under this lock when they post, so they find either the
            // whole entry or none.
            std::lock_guard lock(lockTimerEvent);
            freed = std::move(found->second);
            allEventHandler.erase(found);
            sendIndex_.erase(eventType);
        }
        if (busy_ > 0)
            for (std::shared_ptr<const void> list : {std::shared_ptr<const void>(freed->handlerNone),
                                                     std::shared_ptr<const void>(freed->handlerInt),
                                                     std::shared_ptr<const void>(freed->handlerFloat),
                                                     std::shared_ptr<const void>(freed->handlerObject),
                                                     std::shared_ptr<const void>(freed->handlerLua)})
                if (list) retired_.push_back(std::move(list));
        // Must come before Free(): the changed generation stops a send still using this set, which
        // the pool may hand to another id straight away.
        freed->Clean();
        ZqObjectPool<ZqEventCallback>::Free(std::move(freed));
    }
}

// The overloads differ only in the member pointer that selects the list; add() does the work for
// every kind.
void ZqEventMgr::Register(int eventType, EventNoneHandler handler) {
    add(eventType, &ZqEventCallback::handlerNone, std::move(handler));
}
void ZqEventMgr::Register(int eventType, EventIntHandler handler) {
    add(eventType, &ZqEventCallback::handlerInt, std::move(handler));
}
void ZqEventMgr::Register(int eventType, EventFloatHandler handler) {
    add(eventType, &ZqEventCallback::handlerFloat, std::move(handler));
}
void ZqEventMgr::Register(int eventType, EventObjectHandler handler) {
    add(eventType, &ZqEventCallback::handlerObject, std::move(handler));
}
void ZqEventMgr::Register(int eventType, EventLuaHandler handler) {
    add(eventType, &ZqEventCallback::handlerLua, std::move(handler));
}

// Matching is by ==, so the caller needs a handler equal to the registered one, not the same
// object.
void ZqEventMgr::Unregister(int eventType, const EventNoneHandler& handler) {
    remove(eventType, &ZqEventCallback::handlerNone, handler);
}
void ZqEventMgr::Unregister(int eventType, const EventIntHandler& handler) {
    remove(eventType, &ZqEventCallback::handlerInt, handler);
}
void ZqEventMgr::Unregister(int eventType, const EventFloatHandler& handler) {
    remove(eventType, &ZqEventCallback::handlerFloat, handler);
}
void ZqEventMgr::Unregister(int eventType, const EventObjectHandler& handler) {
    remove(eventType, &ZqEventCallback::handlerObject, handler);
}
void ZqEventMgr::Unregister(int eventType, const EventLuaHandler& handler) {
    remove(eventType, &ZqEventCallback::handlerLua, handler);
}

// ---- immediate sends (the others are inline) ----

void ZqEventMgr::SendEvent(int eventType, float param) {
    ZqEventCallback* set = sendIndex_.find(eventType);
    if (!set) return;
    BusyScope busy(*this);
    // Taken before the first handler runs. If one of them unregisters the id's last handler, the
    // number changes and the later kinds are skipped.
    const auto gen = set->generation();
    callEach(set->handlerFloat, param);
    // A param of 2.7 reaches the float handlers as 2.7, the int handlers as 2 and the Lua handlers
    // as a boxed 2.7.
    if (set->generation() == gen) callEach(set->handlerInt, truncateToInt(param));
    if (set->generation() == gen && set->handlerLua) callEach(set->handlerLua, Value(param));
}

// ---- posting timer events ----

void ZqEventMgr::link(TimerList& list, std::unique_ptr<TimerEvent> ev) {
    // The caller holds lockTimerEvent. Splicing keeps list iterators valid, so node_ stays right
    // when Update() moves the event from the buffer to the running list.
    TimerEvent* raw = ev.get();
    list.push_back(std::move(ev));
    raw->node_ = std::prev(list.end());
    raw->linked_ = true;
}

template <class Fill>
void ZqEventMgr::postCopy(int eventType, float delayTime, int times, Fill&& fill) {
    if (MainThread::isCurrent()) {
        // The main thread alone changes the map, so lookup, clone and fill need no lock here; only
        // the linking does.
        auto found = allEventHandler.find(eventType);
        if (found == allEventHandler.end()) return;
        auto ev = newTimerEvent(eventType, delayTime, times);
        ev->callback = found->second->Clone();
        fill(*ev);
        std::lock_guard lock(lockTimerEvent);
        link(listTimerEvent, std::move(ev));
        return;
    }
    // Held from lookup to linking, so an Unregister on the main thread comes either before the
    // clone or after the event is in the buffer, where it gets dropped.
    std::lock_guard lock(lockTimerEvent);
    auto found = allEventHandler.find(eventType);
    if (found == allEventHandler.end()) return;
    auto ev = newTimerEvent(eventType, delayTime, times);
    ev->callback = found->second->Clone();
    fill(*ev);
    link(listBuffTimerEvent, std::move(ev));
}

template <class Fill>
void ZqEventMgr::postOwn(int eventType, float delayTime, int times, Fill&& fill) {
    // No registered handlers are needed for the id. `fill` sets a single list, so the pooled set
    // has to arrive empty, which is why sets are cleaned before they are freed.
    auto make = [&] {
        auto ev = newTimerEvent(eventType, delayTime, times);
        ev->callback = ZqObjectPool<ZqEventCallback>::Get();
        fill(*ev);
        return ev;
    };
    if (MainThread::isCurrent()) {
        auto ev = make();
        std::lock_guard lock(lockTimerEvent);
        link(listTimerEvent, std::move(ev));
        return;
    }
    std::lock_guard lock(lockTimerEvent);
    link(listBuffTimerEvent, make());
}

void ZqEventMgr::SendTimerEvent(int eventType, float delayTime, int times) {
    // Set() zeroed paramType, so the event carries exactly one bit, and that bit tells fire()
    // which list to call ahead of the Lua one.
    postCopy(eventType, delayTime, times,
             [](TimerEvent& ev) { ev.paramType = ev.paramType | ParamType::NONE; });
}

void ZqEventMgr::SendTimerEvent(int eventType, const Value& param, float delayTime, int times) {
    postCopy(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.param3 = param;
        ev.paramType = ev.paramType | ParamType::OBJECT;
    });
}

void ZqEventMgr::SendTimerEvent(int eventType, std::int32_t param, float delayTime, int times) {
    // Unlike an immediate int send, this reaches the int and Lua handlers but not the float ones.
    postCopy(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.param1 = param;
        ev.paramType = ev.paramType | ParamType::INT;
    });
}

void ZqEventMgr::SendTimerEvent(int eventType, float param, float delayTime, int times) {
    // Likewise, the int handlers are not called for a float timer event, so nothing is truncated.
    postCopy(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.param2 = param;
        ev.paramType = ev.paramType | ParamType::FLOAT;
    });
}

void ZqEventMgr::SendTimerHandlerEvent(int eventType, EventNoneHandler handler, float delayTime, int times) {
    if (!handler) return;
    // The id plays no part in the delivery; it is what RemoveTimerEvent() and Unregister() use to
    // find the event.
    postOwn(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.callback->handlerNone = single(std::move(handler));
        ev.paramType = ev.paramType | ParamType::NONE;
    });
}

void ZqEventMgr::SendTimerHandlerEvent(int eventType, EventObjectHandler handler, const Value& param,
                                       float delayTime, int times) {
    if (!handler) return;
    postOwn(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.callback->handlerObject = single(std::move(handler));
        ev.param3 = param;
        ev.paramType = ev.paramType | ParamType::OBJECT;
    });
}

void ZqEventMgr::SendTimerHandlerEvent(int eventType, EventIntHandler handler, std::int32_t param,
                                       float delayTime, int times) {
    if (!handler) return;
    postOwn(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.callback->handlerInt = single(std::move(handler));
        ev.param1 = param;
        ev.paramType = ev.paramType | ParamType::INT;
    });
}

void ZqEventMgr::SendTimerHandlerEvent(int eventType, EventFloatHandler handler, float param, float delayTime,
                                       int times) {
    if (!handler) return;
    postOwn(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.callback->handlerFloat = single(std::move(handler));
        ev.param2 = param;
        ev.paramType = ev.paramType | ParamType::FLOAT;
    });
}

void ZqEventMgr::SendTimerHandlerEventLua(int eventType, EventLuaHandler handler, const Value& param,
                                          float delayTime, int times) {
    if (!handler) return;
    // The OBJECT bit finds no object handler in this set, so fire() goes on to the Lua list and
    // passes it param3.
    postOwn(eventType, delayTime, times, [&](TimerEvent& ev) {
        ev.callback->handlerLua = single(std::move(handler));
        ev.param3 = param;
        ev.paramType = ev.paramType | ParamType::OBJECT;
    });
}

// ---- removal ----

void ZqEventMgr::release(TimerList& events) {
    // Callers pass a local list already detached from the bus, so a handler's destructor that
    // calls the bus cannot reach these events.
    for (auto& ev : events) {
        ev->linked_ = false;
        ev->Clean();
        ZqObjectPool<TimerEvent>::Free(std::move(ev));
    }
    events.clear();
}

void ZqEventMgr::markForRemoval(int eventType, TimerList& dropped) {
    // Running events are marked, not unlinked, because a pass may hold iterators into this list,
    // and this can be called from one of its handlers or from another thread.
    for (auto& ev : listTimerEvent)
        if (ev->eventType == eventType) listTimerEventRemove.Add(ev.get());
    // A buffered event must not outlive the handlers it was meant to reach.
    for (auto it = listBuffTimerEvent.begin(); it != listBuffTimerEvent.end();) {
        // Taken before the splice, after which `it` belongs to `dropped` and stepping it would
        // walk the wrong list.
        auto next = std::next(it);
        if ((*it)->eventType == eventType) dropped.splice(dropped.end(), listBuffTimerEvent, it);
        it = next;
    }
}

void ZqEventMgr::RemoveTimerEvent(int eventType) {
    TimerList dropped;
    std::unique_lock lock(lockTimerEvent);
    markForRemoval(eventType, dropped);
    if (!MainThread::isCurrent()) {
        // Still under the lock: a dropped copy of the id's handlers is then
        // never the last holder of a list that the main thread has let go (it
        // drops the id's buffered copies in the same step as it unregisters),
        // so no handler is destroyed on this thread.
        release(dropped);
        return;
    }
    // The mutex is not recursive: a handler destroyed under it that called a locking method of the
    // bus would deadlock.
    lock.unlock();
    release(dropped);
}

void ZqEventMgr::ClearTimerEvent() {
    // Tells a pass under way that its iterators and its current event are gone. Events still in
    // the buffer list are not touched and run after the next update.
    ++passGeneration_;
    TimerList dropped;
    {
        std::lock_guard lock(lockTimerEvent);
        dropped.splice(dropped.end(), listTimerEvent);
        // The marks are raw pointers to events about to be pooled, so they go in the same locked
        // step.
        listTimerEventRemove.Clear();
    }
    release(dropped);
}

// Registered handlers, buffered timer events and cached events all stay.
void ZqEventMgr::Cleanup() { ClearTimerEvent(); }

// ---- the per-frame step ----

void ZqEventMgr::SetFrameTimeSource(std::function<float()> source) { frameTime_ = std::move(source); }

void ZqEventMgr::Update() {
    float deltaTime = 0;
    if (frameTime_) {
        deltaTime = frameTime_();
    } else if (Engine* engine = Engine::tryCurrent()) {
        deltaTime = engine->time().deltaTime();
    }
    Update(deltaTime);
}

void ZqEventMgr::Update(float deltaTime) {
    BusyScope busy(*this);
    // An update from one of its own handlers would fire the event under way
    // again (and again); the pass already running is this frame's step.
    if (inPass_) return;
    // Resets the flag on every way out. It is declared after `busy` so that it is destroyed first,
    // since the end of `busy` may destroy the bus that holds the flag.
    struct PassFlag {
        bool& flag;
        explicit PassFlag(bool& f) : flag(f) { flag = true; }
        ~PassFlag() { flag = false; }
    } passFlag(inPass_);
    const std::uint64_t pass = ++passGeneration_;

    if (listTimerEventRemove.Count() > 0) {
        TimerList dropped;
        {
            std::lock_guard lock(lockTimerEvent);
            {
                // The inner scope ends the enumerator before Clear() changes the list.
                auto marks = listTimerEventRemove.GetEnumerator();
                while (marks.MoveNext()) {
                    TimerEvent* ev = marks.Current();
                    if (!ev->linked_) continue; // marked twice, already taken out
                    ev->linked_ = false;
                    // `dropped` keeps the event alive until all marks are read, so a second mark
                    // for it can still check linked_.
                    dropped.splice(dropped.end(), listTimerEvent, ev->node_);
                }
            }
            listTimerEventRemove.Clear();
        }
        release(dropped);
    }

    {
        std::lock_guard lock(lockTimerEvent);
        // A buffered event is charged this update's whole step at once: posted with 0.5 and moved
        // by an update of 0.2, it has 0.3 left.
        listTimerEvent.splice(listTimerEvent.end(), listBuffTimerEvent);
    }

    // Walked without the lock, since other threads only read this list and leave its changes to
    // the main thread.
    if (listTimerEvent.empty()) return;
    // Events posted during the pass go behind `last` and wait for the next update.
    auto it = listTimerEvent.begin();
    const auto last = std::prev(listTimerEvent.end());
    for (;;) {
        // Noted before firing, because finish() may destroy the node that `last` points to.
        const bool atLast = it == last;
        TimerEvent& ev = **it;
        ev.leftTime -= deltaTime;
        // Zero is not yet due: a delay of 1 with steps of 0.5 stands at 0 after two updates and
        // fires on the third.
        if (ev.leftTime < 0) {
            fire(ev, pass);
            // Must precede any further use of `ev` or `it`, as the clear has already returned the
            // event to its pool.
            if (passGeneration_ != pass) return; // cleared from a handler
            // With times 3 the event fires at 3, 2 and 1 and is then finished; 0 or -5 ends after
            // one firing.
            if (ev.leftTimes > 1) {
                --ev.leftTimes;
                // The overshoot is not carried over, and an event fires at most once per update:
                // an interval of 0.1 under steps of 0.5 fires once each step.
                ev.leftTime = ev.deltaTime;
            } else if (ev.leftTimes == -1) {
                ev.leftTime = ev.deltaTime;
            } else {
                // Read before finish() unlinks the node. At `last` it is end() or an event posted
                // during this pass, so the return below comes before its use.
                auto next = std::next(it);
                finish(it);
                if (atLast) return;
                it = next;
                continue;
            }
        }
        if (atLast) return;
        ++it;
    }
}

void ZqEventMgr::fire(TimerEvent& ev, std::uint64_t pass) {
    // An exception skips the rest of this firing, the Lua list included, but Update() still counts
    // the firing against leftTimes.
    try {
        const ZqEventCallback& cb = *ev.callback;
        const int bits = ev.paramType;
        if (hasParam(bits, ParamType::NONE) && cb.handlerNone) {
            callAll(cb.handlerNone);
        } else if (hasParam(bits, ParamType::OBJECT) && cb.handlerObject) {
            const Value arg = ev.param3; // a clear from the handler empties ev.param3
            callAll(cb.handlerObject, arg);
        } else if (hasParam(bits, ParamType::INT) && cb.handlerInt) {
            callAll(cb.handlerInt, ev.param1);
        } else if (hasParam(bits, ParamType::FLOAT) && cb.handlerFloat) {
            callAll(cb.handlerFloat, ev.param2);
        }
        // After a clear, `cb` and `ev` are back in their pools and may already serve another
        // event, so neither is read again.
        if (passGeneration_ != pass) return;
        if (cb.handlerLua) {
            // The Lua list follows whichever list ran above: an int event with param1 5 calls the
            // int handlers with 5, then the Lua handlers with a boxed 5.
            Value arg;
            if (hasParam(bits, ParamType::NONE)) arg = Value();
            else if (hasParam(bits, ParamType::INT)) arg = Value(ev.param1);
            else if (hasParam(bits, ParamType::FLOAT)) arg = Value(ev.param2);
            else if (hasParam(bits, ParamType::OBJECT)) arg = ev.param3;
            callAll(cb.handlerLua, arg);
        }
    } catch (...) {
        // A timer handler's failure ends only its own firing.
    }
}

void ZqEventMgr::finish(TimerList::iterator it) {
    TimerList done;
    {
        // Another thread may be scanning the list to mark events. Once unlinked under the lock,
        // this event can gain no new mark.
        std::lock_guard lock(lockTimerEvent);
        TimerEvent* ev = it->get();
        done.splice(done.end(), listTimerEvent, it);
        ev->linked_ = false;
        // Every mark goes: the event returns to its pool and a stale mark would
        // remove whichever event reuses it.
        while (listTimerEventRemove.Remove(ev)) {
        }
    }
    release(done);
}

// ---- cached events ----

void ZqEventMgr::PushCachedEvent(int eventType, const Value& param) {
    // Handlers are not checked here; an event whose id has none when it is popped is simply lost.
    _listCachedEvent.push_back({eventType, param});
}

void ZqEventMgr::PopSingleCachedEvent() {
    BusyScope busy(*this);
    if (_listCachedEvent.empty()) return;
    // Newest first: after pushing A then B, this sends B. The event leaves the list before the
    // send, so the handler may push or clear freely.
    ZqCachedEvent ev = std::move(_listCachedEvent.back());
    _listCachedEvent.pop_back();
    SendEvent(ev.eventType, ev.param);
}

void ZqEventMgr::PopAllCachedEvent() {
    // The loop reads the list again after each send, so the bus has to outlive a reset made by a
    // handler.
    BusyScope busy(*this);
    // Handlers may push more while this runs; those are sent too.
    for (std::size_t i = 0; i < _listCachedEvent.size(); ++i) {
        // Oldest first, unlike the single pop. It is a copy because a handler's push may
        // reallocate the vector; a clear from a handler ends the loop.
        const ZqCachedEvent ev = _listCachedEvent[i];
        SendEvent(ev.eventType, ev.param);
    }
    _listCachedEvent.clear();
}

void ZqEventMgr::ClearAllCachedEvent() { _listCachedEvent.clear(); }

// ---- diagnostics ----

bool ZqEventMgr::HasHandlers(int eventType) const { return allEventHandler.count(eventType) != 0; }

std::size_t ZqEventMgr::RunningTimerEventCount() const {
    // Events marked for removal still count until the next update takes them out.
    std::lock_guard lock(lockTimerEvent);
    return listTimerEvent.size();
}

std::size_t ZqEventMgr::BufferedTimerEventCount() const {
    // Counts only events posted from other threads since the last update moved the buffer.
    std::lock_guard lock(lockTimerEvent);
    return listBuffTimerEvent.size();
}

std::size_t ZqEventMgr::PendingRemovalCount() const {
    // Counts marks, not events, so an event marked twice can count twice.
    return static_cast<std::size_t>(listTimerEventRemove.Count());
}

} // namespace zq
