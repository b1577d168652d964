#pragma once
#include "platform/render/scriptable_render_pass.h"

#include <vector>

namespace zq {

class Light;

// The pipeline's shadows of additional lights: every enabled spot light
// that casts shadows (up to kMaxShadowedLights, in listing order) gets a
// square tile of one atlas, "_AdditionalLightsShadowmapTexture", and the
// camera's shadow casters are drawn into each tile with their "ShadowCaster"
// pass. The atlas lives until the camera's clean-up.
class AdditionalLightsShadowCasterPass : public ScriptableRenderPass {
public:
    static constexpr int kMaxShadowedLights = 16;
    static constexpr const char* kShadowmapTexture = "_AdditionalLightsShadowmapTexture";
    explicit AdditionalLightsShadowCasterPass(RenderPassEvent event = RenderPassEvent::BeforeRenderingShadows);

    // Whether any of the lights has shadows to draw this frame.
    bool Setup(const std::vector<Light*>& lights, int atlasResolution);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void OnCameraCleanup(CommandBuffer& cmd) override;

    const std::vector<const Light*>& shadowedLights() const { return lights_; }
    int tileResolution() const { return tile_; }

private:
    std::vector<const Light*> lights_;
    int atlas_ = 0;
    int tile_ = 0;
    bool taken_ = false;
};

} // namespace zq
