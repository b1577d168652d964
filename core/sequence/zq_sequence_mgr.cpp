/*
 * Advances a list of shared sequences and lets callbacks change that list while it is being
 * walked. During a pass a removal only empties a slot, and the empty slots are dropped when the
 * pass ends; outside a pass the entry is erased at once. Code that reads the list must therefore
 * expect null entries.
 */
#include "core/sequence/zq_sequence_mgr.h"

#include "core/sequence/zq_sequence.h"
#include "platform/engine/engine.h"

#include <algorithm>
#include <utility>

namespace zq {

void ZqSequenceMgr::awake() { SetInstance(this); }

void ZqSequenceMgr::update() {
    Engine* e = Engine::tryCurrent();
    UpdateSequences(e ? e->time().deltaTime() : 0.0f);
}

void ZqSequenceMgr::onDestroy() {
    // Cleared from a moved-out list: a sequence's owner may react by creating
    // or stopping others.
    auto list = std::exchange(listSequence_, {});
    for (auto& s : list) {
        if (!s) continue;
        s->Clear();
        // Without a manager, a later Stop has no list to leave.
        s->manager_.reset();
    }
}

std::shared_ptr<ZqSequence> ZqSequenceMgr::CreateSequence() {
    auto s = std::make_shared<ZqSequence>();
    s->manager_ = Ref<ZqSequenceMgr>(this);
    // The list shares ownership, so even a sequence that is never started stays here until it is
    // stopped, removed or the manager is destroyed.
    listSequence_.push_back(s);
    return s;
}

void ZqSequenceMgr::RemoveFromList(const ZqSequence* sequence) {
    if (!sequence) return;
    auto it = std::find_if(listSequence_.begin(), listSequence_.end(),
                           [&](const std::shared_ptr<ZqSequence>& s) { return s.get() == sequence; });
    if (it == listSequence_.end()) return;
    if (passDepth_ > 0) {
        // The pass goes on by index; its other sequences keep their places.
        it->reset();
        holes_ = true;
    } else {
        listSequence_.erase(it);
    }
}

void ZqSequenceMgr::UpdateSequences(float deltaTime) {
    struct Pass {
        ZqSequenceMgr& m;
        explicit Pass(ZqSequenceMgr& mgr) : m(mgr) { ++m.passDepth_; }
        // Runs on an exception too. A callback may start a pass inside this one, so slots may move
        // only when the outermost pass ends.
        ~Pass() {
            if (--m.passDepth_ == 0) m.compact();
        }
    } pass(*this);
    // By index, re-reading the length: sequences made meanwhile run this frame.
    for (std::size_t i = 0; i < listSequence_.size(); ++i) {
        // A copy, because a callback may empty this slot or make the vector reallocate.
        std::shared_ptr<ZqSequence> s = listSequence_[i];
        if (s) s->Update(deltaTime);
    }
}

void ZqSequenceMgr::compact() {
    if (!holes_) return;
    holes_ = false;
    std::erase(listSequence_, nullptr);
}

std::size_t ZqSequenceMgr::SequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(listSequence_.begin(), listSequence_.end(),
                      [](const std::shared_ptr<ZqSequence>& s) { return s != nullptr; }));
}

bool ZqSequenceMgr::Contains(const ZqSequence* sequence) const {
    return sequence && std::any_of(listSequence_.begin(), listSequence_.end(),
                                   [&](const std::shared_ptr<ZqSequence>& s) { return s.get() == sequence; });
}

} // namespace zq
