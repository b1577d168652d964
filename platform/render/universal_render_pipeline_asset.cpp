/*
 * Turns a renderer index into a pointer that the asset's list still owns.
 */
#include "platform/render/universal_render_pipeline_asset.h"

namespace zq {

ScriptableRenderer* UniversalRenderPipelineAsset::GetRenderer(int index) const {
    if (renderers.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(renderers.size())) index = defaultRendererIndex;
    // The default index can itself be out of range; slot 0 exists because the list is not empty.
    if (index < 0 || index >= static_cast<int>(renderers.size())) index = 0;
    return renderers[static_cast<std::size_t>(index)].get();
}

} // namespace zq
