#include "platform/render/renderer.h"

#include "platform/render/render_pipeline.h"

namespace zq {

void Renderer::onEnable() { RenderPipeline::current().addRenderer(*this); }

void Renderer::onDisable() { RenderPipeline::current().removeRenderer(*this); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    ++blockSets_;
}

} // namespace zq
