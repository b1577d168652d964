/*
 * Keeps the list of enabled volumes and turns it into the ordered, weighted components that
 * GetComponent blends. Volumes join and leave through their enable and disable callbacks.
 * ordered() refills weights_ on each call, so weightOf() must be asked before the next one.
 */
#include "platform/render/volume_stack.h"

#include "platform/engine/game_object.h"
#include "platform/render/volume.h"

#include <algorithm>

namespace zq {

void Volume::onEnable() { VolumeManager::current().Register(*this); }

void Volume::onDisable() {
    // The manager may be absent here, and then there is no list to leave.
    if (auto* m = Engine::current().findExtension<VolumeManager>()) m->Unregister(*this);
}

void VolumeManager::Register(Volume& v) {
    if (std::find(volumes_.begin(), volumes_.end(), &v) == volumes_.end()) volumes_.push_back(&v);
}

void VolumeManager::Unregister(Volume& v) { std::erase(volumes_, &v); }

std::vector<const VolumeComponent*> VolumeManager::ordered(const std::type_info& type) {
    std::vector<Volume*> vs;
    for (Volume* v : volumes_)
        if (v->isGlobal && v->profile && v->isActiveAndEnabled()) vs.push_back(v);
    // Later entries are blended over earlier ones, so a higher priority has the last say.
    std::stable_sort(vs.begin(), vs.end(),
                     [](const Volume* a, const Volume* b) { return a->priority < b->priority; });
    std::vector<const VolumeComponent*> out;
    weights_.clear();
    for (Volume* v : vs)
        for (const auto& c : v->profile->components) {
            if (!c || !c->active) continue;
            const VolumeComponent& component = *c;
            // Only the exact type matches, which keeps the static_cast in GetComponent valid.
            if (typeid(component) != type) continue;
            out.push_back(&component);
            weights_[&component] = std::clamp(v->weight, 0.0f, 1.0f);
        }
    return out;
}

float VolumeManager::weightOf(const VolumeComponent* c) const {
    auto it = weights_.find(c);
    return it == weights_.end() ? 0.0f : it->second;
}

} // namespace zq
