#pragma once
#include "platform/engine/asset.h"

#include <memory>
#include <string_view>

namespace zq {

// How two colliding surfaces behave: friction and bounciness (restitution).
// Box2D mixes two surfaces as the square root of the frictions' product and
// the larger bounciness. Changes to a material in use apply at the next step.
class PhysicsMaterial2D final : public Asset {
public:
    // The kind's registered name (".physmat2d.json" in a content source).
    static constexpr const char* kKindName = "PhysicsMaterial2D";
    static AssetKind Kind();
    AssetKind kind() const override { return Kind(); }

    float friction = 0.4f;
    float bounciness = 0;

    // Reads {"friction": f, "bounciness": b} (the ".physmat2d.json" payload);
    // fields left out keep their defaults. Throws std::invalid_argument for
    // text that is not such an object or values outside [0, inf) and [0, 1].
    static std::shared_ptr<PhysicsMaterial2D> fromJson(std::string_view text);
};

} // namespace zq
