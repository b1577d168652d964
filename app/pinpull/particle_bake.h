#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zq::app {

// The matter spawners' authoring step of a pin-pull level, on its JSON:
// each `SpawnObject` with a `gInstantiate` template and `loadObjectChild`
// unset is marked and filled up to `totalGems` particles, copies of the
// template named "<template> (i)", placed as its children at random offsets
// within ±0.2 of its origin, dressed at random by their kind (lava's glow,
// water's glint, a gem's picture, gas's size, drift and gravity) and listed in
// `gGems`. Every random draw comes from one generator seeded once per bake,
// in tree order, so that a bake repeats.
class ParticleBake {
public:
    // The template JSON of a content address, or none.
    using TemplateSource = std::function<std::optional<nlohmann::ordered_json>(const std::string& address)>;

    // Throws std::runtime_error (nothing changed) for a template that cannot be had.
    static void bake(nlohmann::ordered_json& level, const TemplateSource& templates, std::uint32_t seed,
                     std::vector<std::string>& done);
};

} // namespace zq::app
