#pragma once
#include "platform/engine/engine.h"
#include "platform/render/volume_component.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace zq {

class Volume;

// The volumes of one engine and the stack they blend into. Asking the stack
// for a component type blends, over the enabled global volumes on active
// objects from the lowest priority up (equal priorities in enabling order),
// each profile's active component of that type into one that starts from
// the type's defaults, weighted by the volume's weight; only values whose
// override flag is set take part. A type no volume carries reads as its
// defaults. Local volumes (not global) are kept but take no part: the
// stand-in has no camera position inside a volume's shape to weigh them by.
class VolumeManager {
public:
    explicit VolumeManager(Engine&) {}
    static VolumeManager& current() { return Engine::current().extension<VolumeManager>(); }

    void Register(Volume& v);
    void Unregister(Volume& v);
    const std::vector<Volume*>& volumes() const { return volumes_; }

    // T needs a default constructor (the defaults) and
    // Override(const T& from, float weight).
    template <class T>
    T* GetComponent() {
        auto& slot = stack_[std::type_index(typeid(T))];
        auto blended = std::make_unique<T>();
        for (const VolumeComponent* c : ordered(typeid(T)))
            blended->Override(static_cast<const T&>(*c), weightOf(c));
        slot = std::move(blended);
        return static_cast<T*>(slot.get());
    }

private:
    // The active components of that type, lowest priority first.
    std::vector<const VolumeComponent*> ordered(const std::type_info& type);
    float weightOf(const VolumeComponent* c) const;

    std::vector<Volume*> volumes_;
    std::map<std::type_index, std::unique_ptr<VolumeComponent>> stack_;
    std::map<const VolumeComponent*, float> weights_;
};

} // namespace zq
