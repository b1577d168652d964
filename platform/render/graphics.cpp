/*
 * Static front for the current RenderPipeline: blits and command buffers go to its context, while
 * the graphics tier is stored on the pipeline itself, so a different current pipeline brings its
 * own tier.
 */
#include "platform/render/graphics.h"

#include "platform/render/render_pipeline.h"

namespace zq {

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material, int pass) {
    RenderPipeline::current().context().Blit(source, destination, material, pass);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    RenderPipeline::current().context().ExecuteCommandBuffer(cmd);
}

GraphicsTier Graphics::activeTier() { return RenderPipeline::current().graphicsTier; }

void Graphics::setActiveTier(GraphicsTier tier) { RenderPipeline::current().graphicsTier = tier; }

} // namespace zq
