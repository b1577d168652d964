#pragma once
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "resources/pools/zq_object_pool.h"

#include <memory>
#include <vector>

namespace zq {

// The live records of one kind of battle text, in the order they were shown,
// taken from and given back to the client's object pool. A text waits in a
// one-shot sequence for its delay; when it is due it is shown and listed by
// the list its system holds then (Owner(), so a text outliving a dispose is
// still listed, and one outliving the system goes back to the pool unshown).
template <class Action, auto Owner>
class PooledTextList {
public:
    using Pool = ZqFw::ZqObjectPool<Action>;

    PooledTextList() = default;
    PooledTextList(const PooledTextList&) = delete;
    PooledTextList& operator=(const PooledTextList&) = delete;
    ~PooledTextList() { DisposeAll(); }

    static std::unique_ptr<Action> Take() { return Pool::Get(); }

    // Shows the text after delay seconds of game time (on the next run of
    // the sequences for 0). Without a sequence manager nothing can time it:
    // the record goes back and the reason is logged.
    static void ShowAfter(std::unique_ptr<Action> action, float delay) {
        ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
        if (!mgr) {
            EngineLog::instance().error("battle text: no sequence manager; the text is not shown");
            Pool::Free(std::move(action));
            return;
        }
        auto held = std::make_shared<std::unique_ptr<Action>>(std::move(action));
        auto seq = mgr->CreateSequence();
        seq->Add(delay, ZqSequenceCallback::from([held](const ZqSequenceParams&) {
                     if (!*held) return;
                     auto* owner = Owner();
                     if (!owner) {
                         Pool::Free(std::move(*held));
                         return;
                     }
                     (*held)->Play();
                     owner->texts().Append(std::move(*held));
                 }));
        seq->Start(false);
    }

    // Counts every record down; finished ones are disposed, go back to the
    // pool and leave the list, the others keep their order.
    void Tick(float dt) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (list_[i]->OnUpdate(dt)) {
                list_[i]->Dispose();
                Pool::Free(std::move(list_[i]));
            } else {
                if (kept != i) list_[kept] = std::move(list_[i]);
                ++kept;
            }
        }
        list_.resize(kept);
    }

    void DisposeAll() {
        for (auto& a : list_) {
            a->Dispose();
            Pool::Free(std::move(a));
        }
        list_.clear();
    }

    void Append(std::unique_ptr<Action> action) { list_.push_back(std::move(action)); }
    const std::vector<std::unique_ptr<Action>>& items() const { return list_; }

private:
    std::vector<std::unique_ptr<Action>> list_;
};

} // namespace zq
