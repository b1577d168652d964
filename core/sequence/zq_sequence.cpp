#include "core/sequence/zq_sequence.h"

#include "core/sequence/zq_sequence_mgr.h"
#include "platform/engine/engine.h"

#include <stdexcept>

namespace zq {

void ZqSequence::Add(float delayTime, ZqSequenceCallback callback, ZqSequenceParams callbackParams) {
    if (!callback) throw std::invalid_argument("ZqSequence.Add: a callback is needed");
    listSequenceItems_.push_back({delayTime, std::move(callback), std::move(callbackParams)});
}

void ZqSequence::Start(bool isLoop, float intervalTime, int loopTimes) {
    excutedTime_ = 0;
    isLoop_ = isLoop;
    intervalTime_ = intervalTime;
    if (isLoop) listCachedItems_ = listSequenceItems_;
    isStart_ = true;
    startTime_ = 0;
    loopTime_ = loopTimes;
}

void ZqSequence::Pause() { isStart_ = false; }

void ZqSequence::Continue() { isStart_ = true; }

void ZqSequence::Clear() {
    isStart_ = false;
    listSequenceItems_.clear();
    listCachedItems_.clear();
    listWait2Remove_.clear();
    ++generation_;
}

void ZqSequence::Stop() {
    Clear();
    if (ZqSequenceMgr* m = manager_.get()) m->RemoveFromList(this);
    manager_.reset();
}

void ZqSequence::Update() {
    Engine* e = Engine::tryCurrent();
    Update(e ? e->time().deltaTime() : 0.0f);
}

void ZqSequence::removeFired() {
    for (auto it = listWait2Remove_.rbegin(); it != listWait2Remove_.rend(); ++it)
        listSequenceItems_.erase(listSequenceItems_.begin() + static_cast<std::ptrdiff_t>(*it));
    listWait2Remove_.clear();
}

void ZqSequence::Update(float deltaTime) {
    if (!isStart_) return;
    // A callback may drop the last reference (its manager's) by stopping us.
    std::shared_ptr<ZqSequence> keep = weak_from_this().lock();
    excutedTime_ += deltaTime;
    const std::uint64_t generation = generation_;
    // By index, re-reading the length: a callback may append items.
    for (std::size_t i = 0; i < listSequenceItems_.size(); ++i) {
        if (!(excutedTime_ - startTime_ > listSequenceItems_[i].startTime)) continue;
        // A copy: the callback may add items and move the list.
        ZqSequenceItem item = listSequenceItems_[i];
        try {
            item.callback(item.callbackParams);
        } catch (...) {
            // The failing item counts as fired, so it does not fail again every
            // frame and hold up the sequences behind this one.
            if (generation_ == generation) {
                if (loopTime_ > 0) --loopTime_;
                listWait2Remove_.push_back(i);
                removeFired();
            }
            throw;
        }
        if (generation_ != generation) return;
        if (loopTime_ > 0) --loopTime_;
        listWait2Remove_.push_back(i);
    }
    removeFired();
    if (!listSequenceItems_.empty()) return;
    if (!isLoop_ || loopTime_ == 0) {
        Stop();
        return;
    }
    listSequenceItems_ = listCachedItems_;
    excutedTime_ = 0;
    startTime_ = intervalTime_;
}

} // namespace zq
