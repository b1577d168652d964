#pragma once
#include "core/common/zq_singleton.h"
#include "core/events/event_set_index.h"
#include "core/events/timer_event.h"
#include "core/events/zq_cached_event.h"
#include "core/events/zq_event_callback.h"
#include "core/events/zq_event_handlers.h"
#include "core/events/zq_thread_safe_list.h"
#include "platform/base/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace zq {

// The client's event bus. Handlers are registered per event id in five kinds;
// events are sent at once, as timer events run by Update() (after a delay,
// possibly repeating), or cached until popped.
//
// Threads: registration, immediate sends, cached events, ClearTimerEvent and
// Update belong to the main thread. Timer events may also be posted and
// removed from any other thread: such a call holds lockTimerEvent for its whole
// duration and its events wait in a buffer list until the next Update moves
// them to the running list. Handlers only ever run on the main thread, and
// never while the lock is held.
//
// The single instance (Instance(), made on first use from any thread) is
// forgotten by ResetInstance(), which the scripts call as Destroy(): the next
// Instance() makes a new, empty bus. Forgotten from inside one of its own
// sends or updates, the old bus lives until that call returns.
class ZqEventMgr : public ZqSingleton<ZqEventMgr> {
    friend class ZqSingleton<ZqEventMgr>;
    ZqEventMgr() = default;

public:
    ~ZqEventMgr();
    ZqEventMgr(const ZqEventMgr&) = delete;
    ZqEventMgr& operator=(const ZqEventMgr&) = delete;

    // The reset's hand-over of the forgotten bus: a busy bus keeps itself
    // until its outermost call returns.
    static void onForgotten(std::unique_ptr<ZqEventMgr>& forgotten);

    // Appends the handler to the id's list of its kind; the same handler twice
    // is called twice. A null handler registers nothing.
    void Register(int eventType, EventNoneHandler handler);
    void Register(int eventType, EventIntHandler handler);
    void Register(int eventType, EventFloatHandler handler);
    void Register(int eventType, EventObjectHandler handler);
    void Register(int eventType, EventLuaHandler handler);

    // Removes the handler's last occurrence, then marks every running timer
    // event of the id for removal (whatever its kind); the id's entry goes
    // once no handler of any kind is left.
    void Unregister(int eventType, const EventNoneHandler& handler);
    void Unregister(int eventType, const EventIntHandler& handler);
    void Unregister(int eventType, const EventFloatHandler& handler);
    void Unregister(int eventType, const EventObjectHandler& handler);
    void Unregister(int eventType, const EventLuaHandler& handler);

    // Immediate sends, unguarded: a handler's exception reaches the caller.
    //   ()       no-argument handlers, then Lua handlers with nil
    //   (int)    int handlers, float handlers, then Lua handlers with the boxed int
    //   (float)  float handlers, int handlers (truncated toward zero), then Lua
    //   (object) object handlers, then Lua handlers with the object
    void SendEvent(int eventType);
    void SendEvent(int eventType, std::int32_t param);
    void SendEvent(int eventType, float param);
    void SendEvent(int eventType, const Value& param);
    // A flag goes as a boxed object (Value(flag)), never as an integer.
    void SendEvent(int eventType, bool param) = delete;

    // Timer events carrying a copy of the id's handlers as they are now; an
    // id without handlers posts nothing. times: n fires n times, -1 until
    // removed, anything else once.
    void SendTimerEvent(int eventType, float delayTime, int times);
    void SendTimerEvent(int eventType, const Value& param, float delayTime, int times);
    void SendTimerEvent(int eventType, std::int32_t param, float delayTime, int times);
    void SendTimerEvent(int eventType, float param, float delayTime, int times);
    void SendTimerEvent(int eventType, bool param, float delayTime, int times) = delete;

    // Timer events carrying only the given handler; a null handler posts nothing.
    void SendTimerHandlerEvent(int eventType, EventNoneHandler handler, float delayTime, int times);
    void SendTimerHandlerEvent(int eventType, EventObjectHandler handler, const Value& param, float delayTime,
                               int times);
    void SendTimerHandlerEvent(int eventType, EventIntHandler handler, std::int32_t param, float delayTime,
                               int times);
    void SendTimerHandlerEvent(int eventType, EventFloatHandler handler, float param, float delayTime,
                               int times);
    void SendTimerHandlerEventLua(int eventType, EventLuaHandler handler, const Value& param, float delayTime,
                                  int times);

    // Marks every running timer event of the id; they go at the start of the
    // next Update (and can still fire in the rest of a pass under way).
    // Events of the id still waiting in the buffer list are dropped at once.
    void RemoveTimerEvent(int eventType);
    // Removes every running timer event now; from inside a handler it ends
    // the pass under way once that handler returns.
    void ClearTimerEvent();
    void Cleanup();

    // The per-frame timer step with the game's scaled frame time. Called from
    // one of its own handlers, it does nothing.
    void Update();
    // The same step with a given frame time.
    void Update(float deltaTime);
    // Where Update() reads the frame time. Without one: the running engine's
    // game frame time (0 while no engine runs, so timers wait).
    void SetFrameTimeSource(std::function<float()> source);

    void PushCachedEvent(int eventType, const Value& param);
    void PopSingleCachedEvent();
    void PopAllCachedEvent();
    void ClearAllCachedEvent();

    // Diagnostics.
    bool HasHandlers(int eventType) const;
    std::size_t RunningTimerEventCount() const;
    std::size_t BufferedTimerEventCount() const;
    std::size_t PendingRemovalCount() const;
    std::size_t CachedEventCount() const { return _listCachedEvent.size(); }

private:
    using TimerList = std::list<std::unique_ptr<TimerEvent>>;

    // Keeps a bus that a reset forgot during one of its own calls alive until
    // the outermost call returns, and frees the lists retired meanwhile. Must
    // be the first local of the call.
    class BusyScope {
    public:
        explicit BusyScope(ZqEventMgr& mgr) : mgr_(mgr) { ++mgr_.busy_; }
        ~BusyScope() {
            if (--mgr_.busy_ == 0 && (!mgr_.retired_.empty() || mgr_.selfWhileBusy_)) mgr_.settleAfterBusy();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        ZqEventMgr& mgr_;
    };
    // The end of the outermost call: frees the retired lists, then the bus
    // itself when a reset forgot it.
    void settleAfterBusy();

    // Calls every handler of one of the bus's own lists during a send. A list
    // that a handler replaces or drops is kept by the bus until the send ends
    // (retired_), so the walk needs no reference count of its own; a list
    // swapped in by a handler takes effect for the next send, not this one.
    template <class H, class... A>
    static void callEach(const HandlerList<H>& list, const A&... args) {
        const std::vector<H>* handlers = list.get();
        if (!handlers) return;
        for (const H& h : *handlers) h(args...);
    }

    template <class H>
    void add(int eventType, HandlerList<H> ZqEventCallback::*slot, H handler);
    template <class H>
    void remove(int eventType, HandlerList<H> ZqEventCallback::*slot, const H& handler);
    template <class Fill>
    void postCopy(int eventType, float delayTime, int times, Fill&& fill);
    template <class Fill>
    void postOwn(int eventType, float delayTime, int times, Fill&& fill);
    void link(TimerList& list, std::unique_ptr<TimerEvent> ev);
    void fire(TimerEvent& ev, std::uint64_t pass);
    void finish(TimerList::iterator it);
    // Marks the id's running events and moves its buffered ones to `dropped`;
    // the caller holds lockTimerEvent.
    void markForRemoval(int eventType, TimerList& dropped);
    static void release(TimerList& events);

    std::unordered_map<int, std::unique_ptr<ZqEventCallback>> allEventHandler;
    // The same sets by id for the sends (main thread only).
    EventSetIndex sendIndex_;
    mutable std::mutex lockTimerEvent;
    TimerList listTimerEvent;
    TimerList listBuffTimerEvent;
    ZqThreadSafeList<TimerEvent*> listTimerEventRemove;
    std::vector<ZqCachedEvent> _listCachedEvent;

    std::function<float()> frameTime_;
    // Bumped by every update and clear, so a pass learns that a handler
    // cleared the running list under it.
    std::uint64_t passGeneration_ = 0;
    bool inPass_ = false;
    int busy_ = 0;
    std::unique_ptr<ZqEventMgr> selfWhileBusy_;
    // Handler lists replaced or dropped while a call is under way: a send
    // walks its list without taking a reference of its own, so a list stays
    // here until the outermost call returns (registration is main-thread).
    std::vector<std::shared_ptr<const void>> retired_;
};

// ---- immediate sends ----
// Inline: a send is mostly a lookup and a loop. The set is looked up once;
// each later kind first checks that the set was not freed by an earlier
// handler (a freed set counts as empty; it may be reused at once).

inline void ZqEventMgr::SendEvent(int eventType) {
    ZqEventCallback* set = sendIndex_.find(eventType);
    if (!set) return;
    BusyScope busy(*this);
    const auto gen = set->generation();
    callEach(set->handlerNone);
    if (set->generation() == gen && set->handlerLua) callEach(set->handlerLua, Value());
}

inline void ZqEventMgr::SendEvent(int eventType, std::int32_t param) {
    ZqEventCallback* set = sendIndex_.find(eventType);
    if (!set) return;
    BusyScope busy(*this);
    const auto gen = set->generation();
    callEach(set->handlerInt, param);
    if (set->generation() != gen) return;
    callEach(set->handlerFloat, static_cast<float>(param));
    if (set->generation() == gen && set->handlerLua) callEach(set->handlerLua, Value(param));
}

inline void ZqEventMgr::SendEvent(int eventType, const Value& param) {
    ZqEventCallback* set = sendIndex_.find(eventType);
    if (!set) return;
    BusyScope busy(*this);
    const auto gen = set->generation();
    callEach(set->handlerObject, param);
    if (set->generation() == gen) callEach(set->handlerLua, param);
}

} // namespace zq
