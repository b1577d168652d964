/*
 * Runs coroutines on components, one step at a time, across frames. start() registers a routine
 * and runs it up to its first wait; suspend() then records what it waits for, and the two phase
 * functions resume it when that has come. Nested routines share one RoutineState, whose leaf is
 * the innermost coroutine to resume. Ended states are only marked dead and stay in list_ until
 * compact(), so that loops over the list and references into it remain valid while routine code
 * starts and stops others.
 */
#include "platform/engine/routine.h"

#include "platform/engine/engine.h"
#include "platform/engine/internal.h"

#include <stdexcept>

namespace zq {

void AsyncOperation::complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    // Taken out first, so that callbacks run from a list nothing else changes. With done_ already
    // set, a callback registered by one of them runs at once.
    auto cbs = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : cbs) cb(*this);
}

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) return;
    if (done_) fn(*this);
    else callbacks_.push_back(std::move(fn));
}

// Destroys the coroutine held so far and empties the source, so each frame has one owner.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Handing down the state lets a wait inside the child suspend the whole routine. Returning the
// child's handle starts it straight away, in place of the parent.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().parent = parent;
    child.promise().state = parent.promise().state;
    return child;
}

// An error that ended the child is thrown again in the parent, which can catch it at its co_await.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(std::exchange(child.promise().error, {}));
}

// A condition already met does not suspend at all. The timed kinds suspend even for 0 seconds, and
// ready() then holds them until a later frame.
bool Wait::await_ready() const {
    switch (kind) {
    case Kind::Until:
        return !predicate || predicate();
    case Kind::Async:
        return !operation || operation->isDone();
    default:
        return false;
    }
}

void Wait::await_suspend(Routine::Handle h) {
    auto* s = h.promise().state;
    // The state is set by start() or inherited from the awaiting routine; without it nothing would
    // ever resume this coroutine.
    if (!s) throw std::logic_error("a routine can only wait while it runs on a component");
    Engine::current().routines().suspend(*s, h, *this);
}

Wait nextFrame() { return Wait{Wait::Kind::NextFrame, 0, {}, {}}; }
Wait seconds(float s) { return Wait{Wait::Kind::Seconds, s, {}, {}}; }
Wait secondsRealtime(float s) { return Wait{Wait::Kind::SecondsRealtime, s, {}, {}}; }
Wait endOfFrame() { return Wait{Wait::Kind::EndOfFrame, 0, {}, {}}; }
Wait until(std::function<bool()> p) { return Wait{Wait::Kind::Until, 0, std::move(p), {}}; }
Wait waitFor(std::shared_ptr<AsyncOperation> op) { return Wait{Wait::Kind::Async, 0, {}, std::move(op)}; }

// Calls step again after each wait or nested routine it returned, until it gives RoutineDone. A
// step whose wait is already met is followed by the next one without a pause.
Routine routineFromSteps(std::function<RoutineStep()> step) {
    for (;;) {
        RoutineStep s = step();
        if (std::holds_alternative<RoutineDone>(s)) co_return;
        if (auto* w = std::get_if<Wait>(&s)) co_await std::move(*w);
        else co_await std::move(std::get<Routine>(s));
    }
}

bool RoutineHandle::running() const {
    auto* e = Engine::tryCurrent();
    return id_ && e && e->routines().isRunning(id_);
}

namespace detail {

RoutineRunner::~RoutineRunner() { clear(); }

// Runs the first part of the routine before returning. It is entered in all three lists
// beforehand, because that code may already stop itself or everything on its owner.
RoutineHandle RoutineRunner::start(Component& owner, Routine r) {
    auto st = std::make_unique<RoutineState>();
    RoutineState& s = *st;
    s.id = nextId_++;
    s.owner = &owner;
    s.top = r.release();
    s.top.promise().state = &s;
    s.leaf = s.top;
    byId_.emplace(s.id, &s);
    owner.routines_.push_back(s.id);
    list_.push_back(std::move(st));
    // Made before resume(), since a routine that ends in its first step may have its state freed
    // by compact().
    RoutineHandle h(s.id);
    resume(s);
    return h;
}

void RoutineRunner::suspend(RoutineState& s, std::coroutine_handle<> h, Wait& w) {
    auto& e = Engine::current();
    // The coroutine that waits may be nested deep below top; resuming must go on there.
    s.leaf = h;
    s.kind = w.kind;
    s.waiting = true;
    s.sinceFrame = e.time().frameCount();
    s.sinceEndEpoch = endEpoch_;
    s.predicate = std::move(w.predicate);
    s.operation = std::move(w.operation);
    switch (w.kind) {
    case Wait::Kind::Seconds:
        // Begun at time 10 with 0.5 seconds, the wait ends in the first later frame whose time is
        // at least 10.5.
        s.until = e.time().time() + w.seconds;
        break;
    case Wait::Kind::SecondsRealtime:
        s.until = e.realtimeSinceStartup() + w.seconds;
        break;
    default:
        s.until = 0;
        break;
    }
}

// While running is set, finish() only notes the request, so a frame is not destroyed while its own
// code executes. The end is then carried out here. After finish() the state may be gone, so
// nothing may use s.
void RoutineRunner::resume(RoutineState& s) {
    s.waiting = false;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.top.done()) {
        if (auto err = s.top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                logCallbackException(s.owner, "routine", e.what());
            } catch (...) {
                logCallbackException(s.owner, "routine", "unknown exception");
            }
        }
        finish(s);
    } else if (s.stopRequested) {
        finish(s);
    }
}

void RoutineRunner::finish(RoutineState& s) {
    if (s.dead) return;
    if (s.running) { // stopped from inside itself: ends when it next waits
        s.stopRequested = true;
        return;
    }
    // Marked and unlinked before the frame is destroyed: destructors of its locals may stop
    // routines and must find this one already gone.
    s.dead = true;
    s.waiting = false;
    if (s.owner) {
        auto& v = s.owner->routines_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (*it == s.id) {
                v.erase(it);
                break;
            }
        s.owner = nullptr;
    }
    byId_.erase(s.id);
    s.predicate = nullptr;
    s.operation.reset();
    // Destroying the top frame destroys the nested routines it awaits.
    if (auto top = std::exchange(s.top, {})) top.destroy();
    // With 100 states in the list, the 67th dead one starts the clean-up (67 > 100 / 2 + 16).
    ++deadCount_;
    // Compacting lazily keeps mass stops (many components destroyed) linear.
    if (!iterating_ && deadCount_ > list_.size() / 2 + 16) compact();
}

void RoutineRunner::stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it != byId_.end()) finish(*it->second);
}

void RoutineRunner::stopAll(Component& owner) {
    // Moved out because finish() erases from the owner's list. Clearing each state's owner spares
    // that search and leaves no pointer to the component in a routine that is still running.
    auto ids = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto id : ids) {
        auto it = byId_.find(id);
        // Ending one routine may have ended another of these, so each id is looked up afresh.
        if (it == byId_.end()) continue;
        it->second->owner = nullptr;
        finish(*it->second);
    }
}

bool RoutineRunner::isRunning(std::uint64_t id) const {
    auto it = byId_.find(id);
    // A routine told to stop counts as ended even while it still runs to its next wait.
    return it != byId_.end() && !it->second->stopRequested;
}

bool RoutineRunner::ready(RoutineState& s, std::int64_t frame, double now, double real) {
    if (!s.waiting || s.dead || s.running || s.stopRequested) return false;
    switch (s.kind) {
    case Wait::Kind::NextFrame:
        // A wait begun in this frame does not end in it, even if it began before this phase.
        return frame > s.sinceFrame;
    case Wait::Kind::Seconds:
        return frame > s.sinceFrame && now >= s.until;
    case Wait::Kind::SecondsRealtime:
        return frame > s.sinceFrame && real >= s.until;
    case Wait::Kind::Until: {
        if (frame <= s.sinceFrame) return false;
        bool ok = false;
        // Keeps the predicate alive while it runs, even if it ends its own routine.
        auto pred = s.predicate;
        try {
            ok = !pred || pred();
        } catch (const std::exception& e) {
            logCallbackException(s.owner, "routine", e.what());
            // Only marked here; runRoutinePhase() sees the mark after the false result and
            // finishes the routine.
            s.stopRequested = true;
        } catch (...) {
            logCallbackException(s.owner, "routine", "unknown exception");
            s.stopRequested = true;
        }
        // The predicate may have stopped this routine or destroyed its owner.
        return ok && !s.dead && !s.stopRequested;
    }
    case Wait::Kind::Async:
        // Has no frame test: an operation that completes in the frame the wait began can resume it
        // in that frame.
        return !s.operation || s.operation->isDone();
    case Wait::Kind::EndOfFrame:
        // These are resumed by runEndOfFramePhase() alone.
        return false;
    }
    return false;
}

void RoutineRunner::runRoutinePhase() {
    auto& e = Engine::current();
    const std::int64_t frame = e.time().frameCount();
    const double now = e.time().time();
    const double real = e.realtimeSinceStartup();
    // Routines started during the loop are left out; start() has already run their first part.
    const std::size_t n = list_.size();
    ++iterating_;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *list_[i];
        if (ready(s, frame, now, real)) resume(s);
        else if (s.stopRequested && !s.running && !s.dead) finish(s);
    }
    // compact() must wait for the outermost loop, as it moves entries and frees dead states.
    --iterating_;
    if (!iterating_ && deadCount_) compact();
}

void RoutineRunner::runEndOfFramePhase() {
    // Waits that begin from here on belong to the next frame's end.
    const std::uint64_t epoch = endEpoch_++;
    const std::size_t n = list_.size();
    ++iterating_;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *list_[i];
        // In the pass with epoch 5, a routine that waits for the end of the frame again records 6
        // and is left for the next pass.
        if (s.waiting && !s.dead && !s.running && s.kind == Wait::Kind::EndOfFrame &&
            s.sinceEndEpoch <= epoch)
            resume(s);
    }
    --iterating_;
    if (!iterating_ && deadCount_) compact();
}

// Moves the live states forward in their order, so A, dead, B becomes A, B, and the cut-off rest
// is freed. References to live states stay valid, since only the pointers move.
void RoutineRunner::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (!list_[i]->dead) list_[out++] = std::move(list_[i]);
    list_.resize(out);
    deadCount_ = 0;
}

void RoutineRunner::clear() {
    // Keeps finish() from compacting the list while this loop walks it.
    ++iterating_;
    for (auto& s : list_)
        if (!s->dead) {
            // Otherwise finish() would only note a stop request and leave the frame alive.
            s->running = false;
            if (s->owner) s->owner->routines_.clear();
            s->owner = nullptr;
            finish(*s);
        }
    --iterating_;
    compact();
}

} // namespace detail
} // namespace zq
