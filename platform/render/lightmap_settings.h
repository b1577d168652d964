#pragma once
#include "platform/engine/engine.h"

#include <memory>
#include <vector>

namespace zq {

class Texture2D;

// One baked lightmap: its colour and direction textures.
struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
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
