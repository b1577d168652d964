#pragma once
#include "core/sequence/zq_sequence_item.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

class ZqSequenceMgr;

// Callbacks due at delays from the start of a cycle, played once or repeated
// in cycles separated by an interval, with a limit on the number of firings
// or none. Advanced by Update() with the game's frame time, so it stands still
// while the time scale is 0. Main thread only.
//
// Made by ZqSequenceMgr::CreateSequence (then the manager updates it every
// frame until it stops) or constructed alone (then only explicit Update calls
// advance it).
class ZqSequence : public std::enable_shared_from_this<ZqSequence> {
public:
    ZqSequence() = default;
    ZqSequence(const ZqSequence&) = delete;
    ZqSequence& operator=(const ZqSequence&) = delete;

    // Appends an item due delayTime seconds after the start of a cycle (items
    // are not sorted). A callback is required (std::invalid_argument).
    void Add(float delayTime, ZqSequenceCallback callback, ZqSequenceParams callbackParams = std::nullopt);
    // Starts from the beginning. A looping sequence copies its items now; each
    // later cycle is refilled from that copy. loopTimes counts firings: 0 stops
    // after the cycle under way, a value below 0 does not limit.
    void Start(bool isLoop = false, float intervalTime = 0, int loopTimes = -1);
    void Pause();
    // Runs again; on a sequence never started, as started without looping.
    void Continue();
    // Not running; every item, cached item and fired index forgotten.
    void Clear();
    // Clear(), and out of its manager's list for good.
    void Stop();

    // One step with the engine's game frame time (0 without an engine).
    void Update();
    // One step with the given frame time: items whose delay the cycle's time
    // has passed (strictly) fire in insertion order; fired items are removed;
    // an emptied cycle stops the sequence or begins the next cycle. A callback
    // that stops or clears the sequence ends the step. A callback's exception
    // comes out of here after the items fired so far (the failing one
    // included) have been removed.
    void Update(float deltaTime);

    bool IsStart() const { return isStart_; }
    bool IsLoop() const { return isLoop_; }
    float IntervalTime() const { return intervalTime_; }
    // 0 in the first cycle, the interval in later ones.
    float CycleOffset() const { return startTime_; }
    int LoopTime() const { return loopTime_; }
    float ExecutedTime() const { return excutedTime_; }
    std::size_t ItemCount() const { return listSequenceItems_.size(); }
    std::size_t CachedItemCount() const { return listCachedItems_.size(); }

private:
    friend class ZqSequenceMgr;
    void removeFired();

    bool isStart_ = false;
    bool isLoop_ = false;
    float intervalTime_ = 0;
    float startTime_ = 0;
    int loopTime_ = -1;
    std::vector<ZqSequenceItem> listSequenceItems_;
    std::vector<ZqSequenceItem> listCachedItems_;
    std::vector<std::size_t> listWait2Remove_;
    float excutedTime_ = 0;
    // Changes with every Clear, so an update sees that a callback cleared or
    // stopped the sequence.
    std::uint64_t generation_ = 0;
    // The manager whose list holds the sequence (none for one made alone).
    Ref<ZqSequenceMgr> manager_;
};

} // namespace zq
