#include "platform/engine/internal.h"

#include <algorithm>

namespace zq::detail {

namespace {
constexpr HookMask kListHooks[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
constexpr const char* kListNames[3] = {"update", "lateUpdate", "fixedUpdate"};
} // namespace

void ComponentRegistry::queueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    c.startSlot_ = static_cast<std::uint32_t>(pendingStarts_.size());
    pendingStarts_.push_back({std::static_pointer_cast<Component>(c.shared_from_this()), &c});
}

void ComponentRegistry::forgetStart(Component& c) {
    // A component of a batch under way has its slot in the batch, not here;
    // the entry's own pointer tells.
    if (!c.startQueued_ || c.startSlot_ >= pendingStarts_.size()) return;
    PendingStart& p = pendingStarts_[c.startSlot_];
    if (p.raw != &c) return;
    p.ref.reset();
    p.raw = nullptr;
}

void ComponentRegistry::join(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (!(c.hooks_ & kListHooks[l]) || c.slots_[l] >= 0) continue;
        c.slots_[l] = static_cast<std::int32_t>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void ComponentRegistry::leave(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.slots_[l] < 0) continue;
        lists_[l][static_cast<std::size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        dirty_[l] = true; // compacted before the next pass
    }
}

void ComponentRegistry::compact(List l) {
    auto& v = lists_[l];
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[out] = v[i];
        v[out]->slots_[l] = static_cast<std::int32_t>(out);
        ++out;
    }
    v.resize(out);
    dirty_[l] = false;
}

void ComponentRegistry::runStarts() {
    // Drains until empty: a component added during another's start() gets its
    // start() in this same pass, and so its first update() in this frame.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& w : batch) {
            auto c = w.ref.lock();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->live_) continue; // queued again at its next enable
            c->started_ = true;
            if (c->hooks_ & kHookStart) guarded(c.get(), "start", [&] { c->start(); });
            if (c->live_ && !c->destroyed_) join(*c);
        }
    }
}

void ComponentRegistry::run(List l) {
    if (dirty_[l] && !iterating_[l]) compact(l);
    auto& v = lists_[l];
    const std::size_t n = v.size(); // components joining during the pass run from the next frame
    ++iterating_[l];
    ++passes_;
    // A few components ahead are asked for from memory while this one runs:
    // a large scene's components are scattered, and each call starts with a
    // load of its component.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (Component* next = v[i + kAhead]) __builtin_prefetch(next);
        Component* c = v[i];
        if (!c) continue;
        try {
            switch (l) {
            case UpdateList:
                c->update();
                break;
            case LateUpdateList:
                c->lateUpdate();
                break;
            case FixedUpdateList:
                c->fixedUpdate();
                break;
            }
        } catch (const std::exception& e) {
            logCallbackException(c, kListNames[l], e.what());
        } catch (...) {
            logCallbackException(c, kListNames[l], "unknown exception");
        }
    }
    --iterating_[l];
    if (!iterating_[l] && dirty_[l]) compact(l);
    if (--passes_ == 0 && !retired_.empty()) {
        // Freed once nothing holds a plain pointer to them; freeing may destroy more, freed at once.
        auto gone = std::move(retired_);
        retired_.clear();
    }
}

} // namespace zq::detail
