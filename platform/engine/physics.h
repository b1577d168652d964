#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace zq {

// A ray: an origin and a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A box the scene's rays can hit: centre and size in the object's own units,
// placed by its transform's position and scale (rotation is not applied:
// the stand-in's boxes stay axis-aligned).
class BoxCollider : public Component {
public:
    const char* typeName() const override { return "BoxCollider"; }
    Vector3 center;
    Vector3 size{1, 1, 1};
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vector3 point;
};

// Ray queries over the enabled colliders of active objects in the loaded
// scenes. A layer mask has bit n for layer n.
class Physics {
public:
    static constexpr std::int32_t kAllLayers = -1;
    // The nearest hit within maxDistance, if any.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::int32_t layerMask = kAllLayers);
};

} // namespace zq
