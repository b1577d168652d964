/*
 * Keeps one entry per address, which goes from idle to loading to held. A request for a held
 * material is answered inside the call; otherwise its callback is queued, and a load starts unless
 * one is already running. Both outcomes clear the queue, so a waiting callback runs once at most.
 */
#include "ui/util/zq_gray_materials.h"

#include "platform/base/log.h"
#include "platform/render/material.h"
#include "resources/assets/addressable_asset_manager.h"

namespace zq {

void ZqGrayMaterials::Get(const std::string& address, Ready ready) {
    Entry& e = entries_[address];
    if (e.material) {
        ready(e.material);
        return;
    }
    e.waiting.push_back(std::move(ready));
    if (e.loading) return;
    // Set before the loader runs, since a loader may answer inside the call and the flag must not
    // be raised after that.
    e.loading = true;
    auto arrived = [this, address](const std::shared_ptr<Material>& m) {
        Entry& entry = entries_[address];
        entry.loading = false;
        entry.material = m;
        auto waiting = std::move(entry.waiting);
        entry.waiting.clear();
        if (m)
            for (auto& w : waiting) w(m);
    };
    auto failed = [this, address] {
        Entry& entry = entries_[address];
        entry.loading = false;
        entry.waiting.clear();
        EngineLog::instance().error("ZqUtil: the gray material \"" + address + "\" did not load");
    };
    if (loader_) {
        loader_(address, arrived, failed);
        return;
    }
    try {
        AddressableAssetManager::LoadAsync<Material>(
            address, nullptr, [arrived](const std::shared_ptr<Material>& m) { arrived(m); },
            [failed](const std::string&) { failed(); }, false);
    } catch (const std::exception& ex) {
        EngineLog::instance().error(std::string("ZqUtil: ") + ex.what());
        failed();
    }
}

bool ZqGrayMaterials::IsHeld(const Material* m) const {
    for (const auto& [address, e] : entries_)
        if (e.material.get() == m) return true;
    return false;
}

} // namespace zq
