#pragma once
#include "core/common/component_instance.h"
#include "core/scheduler/zq_work.h"
#include "platform/engine/component.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace zq {

// The step scheduler: queued routines run one at a time, a few steps per
// frame, so that heavy work (filling list views cell by cell, list-item
// animations) is spread over frames. When the queue grows long, a frame takes
// more steps until it is short again: while more than 30 wait, steps until no
// more than 30 wait; then one more step when more than 20 wait, one more when
// more than 10 wait, and one step.
//
// Each routine carries its owner's tag, so that one list can cancel its own
// work (CancelWork) without touching another's; ClearEnqueueWork drops
// everything. Main thread only.
class ZqCoroutineManager : public Component, public ComponentInstance<ZqCoroutineManager> {
public:
    // Whatever identifies the code that queued a routine (usually its `this`).
    using Owner = const void*;

    const char* typeName() const override { return "ZqCoroutineManager"; }
    void awake() override;
    // The frame's steps. An exception thrown by a step ends the frame's steps
    // (the engine logs it); the failed routine does not run again.
    void update() override;

    // Appends a routine. An empty one is accepted here and refused when its
    // turn comes (DoWork throws std::invalid_argument and drops it).
    void EnqueueWork(ZqWork work, Owner owner = nullptr);
    // Forgets the current routine and empties the queue. Called from inside the
    // running routine, that routine ends when its step returns.
    void ClearEnqueueWork();
    // Drops the queued routines of one owner, and the current routine when it
    // is that owner's (from inside it: when its step returns). Returns how many
    // routines were dropped.
    std::size_t CancelWork(Owner owner);

    // One step: takes the next routine when none is current, then resumes the
    // current one once. A routine that yields another is replaced by it (the
    // yielded routine keeps the owner). Does nothing when called from inside a
    // step, since the running routine cannot be resumed again.
    void DoWork();

    // Routines waiting in the queue, not counting the current one.
    std::size_t QueuedCount() const { return mCoroutineQueue.size(); }
    bool HasCurrentWork() const { return mCurrentWork.has_value(); }
    // The tag of the current routine, when there is one.
    std::optional<Owner> CurrentOwner() const;

private:
    struct Entry {
        ZqWork work;
        Owner owner = nullptr;
    };

    std::deque<Entry> mCoroutineQueue;
    std::optional<Entry> mCurrentWork;
    // A step is under way: the current routine is running and must not be
    // destroyed; dropping it waits until the step returns.
    bool stepping_ = false;
    bool dropCurrent_ = false;
};

} // namespace zq
