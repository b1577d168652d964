#include "render/features/custom_forward_renderer_data.h"

#include "platform/render/scriptable_renderer_feature.h"
#include "render/features/custom_forward_renderer.h"

namespace zq {

std::shared_ptr<CustomForwardRenderer> CustomForwardRendererData::Create() const {
    auto renderer = std::make_shared<CustomForwardRenderer>(m_isUseCustomTarget);
    // Before the features are created: their creation finds shaders by name.
    renderer->resources = resources;
    for (const auto& f : rendererFeatures) renderer->AddRendererFeature(f);
    return renderer;
}

} // namespace zq
