#pragma once
#include "platform/render/scriptable_render_pass.h"

namespace zq {

// The pipeline's sky: the scene's sky-box material (RenderSettings::skybox)
// drawn behind the opaque objects, recorded as one mesh draw without a mesh.
class DrawSkyboxPass : public ScriptableRenderPass {
public:
    explicit DrawSkyboxPass(RenderPassEvent event = RenderPassEvent::BeforeRenderingSkybox);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
};

} // namespace zq
