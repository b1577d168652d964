#pragma once
#include "platform/render/volume_component.h"

#include <memory>
#include <vector>

namespace zq {

// The effects a post-processing volume applies, at most one of each type.
class VolumeProfile {
public:
    std::vector<std::shared_ptr<VolumeComponent>> components;

    // The profile's component of exactly type T; null when it has none.
    template <class T>
    T* TryGet() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool Has() const {
        return TryGet<T>() != nullptr;
    }
    // The component of type T, added when the profile has none.
    template <class T>
    T& Add() {
        if (T* t = TryGet<T>()) return *t;
        auto c = std::make_shared<T>();
        T& ref = *c;
        components.push_back(std::move(c));
        return ref;
    }
};

} // namespace zq
