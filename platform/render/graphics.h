#pragma once
#include <memory>

namespace zq {

class CommandBuffer;
class Material;
class RenderTexture;
class Texture;

enum class GraphicsTier { Tier1 = 0, Tier2 = 1, Tier3 = 2 };

// Drawing outside a camera's passes: recorded among the frame's immediate
// commands, or in the pass that is running (RenderPipeline::lastFrame).
struct Graphics {
    // Copies source into destination (null: the screen) through the
    // material's pass (all passes for -1); the destination becomes the
    // active target.
    static void Blit(const std::shared_ptr<Texture>& source,
                     const std::shared_ptr<RenderTexture>& destination,
                     const std::shared_ptr<Material>& material = nullptr, int pass = -1);
    static void ExecuteCommandBuffer(const CommandBuffer& cmd);
    static GraphicsTier activeTier();
    static void setActiveTier(GraphicsTier tier);
};

} // namespace zq
