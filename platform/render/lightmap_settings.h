#pragma once
#include "platform/engine/engine.h"

#include <memory>
#include <vector>

namespace zq {

class Texture2D;

// One baked lightmap: its colour, direction and shadow-mask textures.
struct LightmapData {
    // Listed in that order; what is left out is none.
    LightmapData(std::shared_ptr<Texture2D> color = nullptr, std::shared_ptr<Texture2D> dir = nullptr,
                 std::shared_ptr<Texture2D> mask = nullptr)
        : lightmapColor(std::move(color)), lightmapDir(std::move(dir)), shadowMask(std::move(mask)) {}
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
    std::shared_ptr<Texture2D> shadowMask;
};

// The engine's lightmap list of one engine. Scenes loaded additively append
// theirs; renderers pick theirs by index. Nothing is sampled.
class LightmapSettings {
public:
    explicit LightmapSettings(Engine&) {}
    static LightmapSettings& current() { return Engine::current().extension<LightmapSettings>(); }

    std::vector<LightmapData> lightmaps;
};

} // namespace zq
