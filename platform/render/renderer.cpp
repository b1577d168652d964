/*
 * Splits the material slots into sharedMaterial and a list of the rest, and enters or leaves the
 * pipeline's renderer list as the component is enabled or disabled.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_pipeline.h"

namespace zq {

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    // An empty first slot is still returned when later ones exist, so indices hold: {null, B}
    // comes back as two entries.
    if (!sharedMaterial && moreMaterials_.empty()) return {};
    std::vector<std::shared_ptr<Material>> out{sharedMaterial};
    out.insert(out.end(), moreMaterials_.begin(), moreMaterials_.end());
    return out;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    if (materials.empty()) {
        sharedMaterial.reset();
        moreMaterials_.clear();
        return;
    }
    // The list is not empty here, so front() and begin() + 1 are valid; a single material leaves
    // no further slots.
    sharedMaterial = std::move(materials.front());
    moreMaterials_.assign(std::make_move_iterator(materials.begin() + 1), std::make_move_iterator(materials.end()));
}

void Renderer::onEnable() { RenderPipeline::current().addRenderer(*this); }

void Renderer::onDisable() { RenderPipeline::current().removeRenderer(*this); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    ++blockSets_;
}

} // namespace zq
