#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zq {

class ZqSequence;

// Makes the timed sequences and advances each of its list once per frame with
// the game's frame time, in creation order. A sequence made during the pass is
// updated in the same frame. One that stops during the pass (itself or another)
// leaves the list when the pass ends, so no other sequence is skipped or loses
// that frame's time. Destroying the manager clears every sequence of its list.
// Main thread only.
class ZqSequenceMgr : public Component, public ComponentInstance<ZqSequenceMgr> {
public:
    const char* typeName() const override { return "ZqSequenceMgr"; }
    void awake() override;
    void update() override;
    void onDestroy() override;

    // A new sequence at the end of the list.
    std::shared_ptr<ZqSequence> CreateSequence();
    // Takes the sequence out of the list; a null or unknown one is ignored.
    void RemoveFromList(const ZqSequence* sequence);

    // One pass over the list with the given frame time. An exception from a
    // sequence ends the pass at that sequence.
    void UpdateSequences(float deltaTime);

    // Sequences in the list (those stopped during a pass no longer count).
    std::size_t SequenceCount() const;
    bool Contains(const ZqSequence* sequence) const;

private:
    void compact();

    // Emptied slots (stopped during a pass) are dropped when the pass ends.
    std::vector<std::shared_ptr<ZqSequence>> listSequence_;
    int passDepth_ = 0;
    bool holes_ = false;
};

} // namespace zq
