#pragma once
#include "platform/engine/color.h"
#include "platform/engine/engine.h"
#include "platform/render/spherical_harmonics.h"

#include <memory>
#include <vector>

namespace zq {

class Cubemap;
class Material;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

// The scene lighting of one engine: ambient light and the reflection that
// materials without probes see. Environment updates are counted, nothing
// is baked.
class RenderSettings {
public:
    explicit RenderSettings(Engine&) {}
    static RenderSettings& current() { return Engine::current().extension<RenderSettings>(); }

    // The scene's fog.
    bool fog = false;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    std::shared_ptr<Cubemap> customReflection;
    // What cameras that clear to the sky box draw behind their opaque objects.
    std::shared_ptr<Material> skybox;
    // The ambient light as spherical harmonics (what sky-box mode lights with).
    SphericalHarmonicsL2 ambientProbe;
    // The scene's baked light probes (the engine's light-probe set).
    std::vector<SphericalHarmonicsL2> lightProbes;

    // What DynamicGI.UpdateEnvironment asks: the ambient probe and the
    // reflection made again from the settings.
    void UpdateEnvironment() { ++environmentUpdates_; }
    int environmentUpdates() const { return environmentUpdates_; }

private:
    int environmentUpdates_ = 0;
};

} // namespace zq
