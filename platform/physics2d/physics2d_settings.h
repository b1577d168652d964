#pragma once
#include "platform/engine/math.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zq {

// The project's 2D physics settings ("Settings/physics2d.json" of the package):
// gravity, solver iterations and which layers collide with which.
struct Physics2DSettings {
    static constexpr int kLayerCount = 32;

    Vector2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // The world steps in every fixed step; off, only Physics2D::Simulate steps it.
    bool autoSimulation = true;

    Physics2DSettings() { collisionMasks.fill(0xffffffffu); }

    // Whether colliders on layers a and b meet; layers outside 0..31 meet nothing.
    bool collides(int a, int b) const {
        if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
        return (collisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    // Sets both halves of the matrix, so it stays symmetric.
    void ignoreLayerCollision(int a, int b, bool ignore = true);

    // Bit b of collisionMasks[a]: layers a and b collide (every layer with every
    // layer by default).
    std::array<std::uint32_t, kLayerCount> collisionMasks{};
};

// Applies a JSON object of the settings by name: "gravity" [x, y],
// "velocityIterations", "positionIterations", "autoSimulation", and
// "layerCollisionMatrix", an object of layer numbers (as texts) to the lists of
// layers each collides with; a pair collides only when neither of its two layers
// leaves the other out, and layers the object does not name collide with every
// layer. Keys it does not know are ignored. Throws std::invalid_argument for
// text that is not a JSON object or a value of the wrong shape (the settings
// are left as they were).
void applyPhysics2DSettingsJson(Physics2DSettings& settings, std::string_view jsonText);

} // namespace zq
