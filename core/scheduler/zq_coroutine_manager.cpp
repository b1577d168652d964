/*
 * Keeps tagged coroutines in a first-in, first-out queue and resumes one at a time. update picks
 * the number of steps from the queue's length and DoWork performs each. While a step runs,
 * stepping_ bars re-entry, and clearing or cancelling only sets dropCurrent_ for the current
 * routine; DoWork acts on it once the step returns, because a coroutine frame may be destroyed
 * only while suspended.
 */
#include "core/scheduler/zq_coroutine_manager.h"

#include <stdexcept>
#include <utility>

namespace zq {

namespace {
// Compared with the waiting routines, not counting the current one: 21 waiting give three steps,
// 20 give two and 10 give one.
constexpr std::size_t kCatchUpAbove = 30;
constexpr std::size_t kTwoMoreAbove = 20;
constexpr std::size_t kOneMoreAbove = 10;
} // namespace

void ZqCoroutineManager::awake() { SetInstance(this); }

void ZqCoroutineManager::update() {
    if (stepping_) return;
    while (mCoroutineQueue.size() > kCatchUpAbove) DoWork();
    if (mCoroutineQueue.size() > kTwoMoreAbove) DoWork();
    if (mCoroutineQueue.size() > kOneMoreAbove) DoWork();
    DoWork();
}

void ZqCoroutineManager::EnqueueWork(ZqWork work, Owner owner) {
    mCoroutineQueue.push_back({std::move(work), owner});
}

void ZqCoroutineManager::ClearEnqueueWork() {
    // Moved out first: destroying a routine's frame may run code that queues
    // or clears again.
    std::deque<Entry> dropped = std::exchange(mCoroutineQueue, {});
    if (mCurrentWork) {
        if (stepping_) dropCurrent_ = true;
        else mCurrentWork.reset();
    }
}

std::size_t ZqCoroutineManager::CancelWork(Owner owner) {
    std::deque<Entry> dropped;
    std::deque<Entry> kept;
    for (Entry& e : mCoroutineQueue) (e.owner == owner ? dropped : kept).push_back(std::move(e));
    mCoroutineQueue = std::move(kept);
    std::size_t n = dropped.size();
    // The dropCurrent_ test keeps a routine already marked for dropping from being counted twice.
    if (mCurrentWork && mCurrentWork->owner == owner && !dropCurrent_) {
        ++n;
        if (stepping_) dropCurrent_ = true;
        else mCurrentWork.reset();
    }
    return n;
}

std::optional<ZqCoroutineManager::Owner> ZqCoroutineManager::CurrentOwner() const {
    if (!mCurrentWork || dropCurrent_) return std::nullopt;
    return mCurrentWork->owner;
}

void ZqCoroutineManager::DoWork() {
    if (stepping_) return;
    if (!mCurrentWork) {
        if (mCoroutineQueue.empty()) return;
        mCurrentWork.emplace(std::move(mCoroutineQueue.front()));
        mCoroutineQueue.pop_front();
    }
    if (!mCurrentWork->work) {
        mCurrentWork.reset();
        throw std::invalid_argument("ZqCoroutineManager: a queued routine is null");
    }
    ZqWork::Result r;
    stepping_ = true;
    try {
        r = mCurrentWork->work.step();
    } catch (...) {
        stepping_ = false;
        dropCurrent_ = false;
        mCurrentWork.reset();
        throw;
    }
    stepping_ = false;
    // Checked before r is used, so a routine yielded by a dropped one is destroyed with r.
    if (std::exchange(dropCurrent_, false)) {
        mCurrentWork.reset();
        return;
    }
    if (r.finished) mCurrentWork.reset();
    else if (r.next) mCurrentWork->work = std::move(r.next);
}

} // namespace zq
