/*
 * Turns a JSON payload into a physics material; malformed text, a wrong type or a value out of
 * range throws, so a half-read material never gets out.
 */
#include "platform/physics2d/physics_material_2d.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace zq {

AssetKind PhysicsMaterial2D::Kind() {
    static const AssetKind kind = registerAssetKind(kKindName);
    return kind;
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::fromJson(std::string_view text) {
    // With exceptions turned off, the parser marks bad text as discarded, which then leaves as the
    // same std::invalid_argument as a wrong shape.
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("physics material is not a JSON object");
    auto m = std::make_shared<PhysicsMaterial2D>();
    auto number = [&](const char* key, float& out, float hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) throw std::invalid_argument(std::string("physics material ") + key + " is not a number");
        const float v = it->get<float>();
        // Friction's bound is INFINITY, so isfinite is what refuses a number that overflows to
        // infinity.
        if (!std::isfinite(v) || v < 0 || v > hi)
            throw std::invalid_argument(std::string("physics material ") + key + " is out of range");
        out = v;
    };
    number("friction", m->friction, INFINITY);
    number("bounciness", m->bounciness, 1);
    return m;
}

} // namespace zq
