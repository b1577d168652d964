#pragma once
#include "platform/render/render_target_identifier.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/universal_render_pipeline_asset.h"

#include <memory>
#include <string>

namespace zq {

class Material;

// The pipeline's copy of the camera image into a temporary target of its
// own, reduced as the downsampling says (2x: half, 4x: quarter size, at least
// 1), with the sampling material's box filter for 4x box. The target lives
// until the camera's clean-up.
class CopyColorPass : public ScriptableRenderPass {
public:
    using Downsampling = UniversalRenderPipelineAsset::Downsampling;
    CopyColorPass(RenderPassEvent event, std::shared_ptr<Material> samplingMaterial);

    void Setup(RenderTargetIdentifier source, std::string destination, Downsampling downsampling);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void OnCameraCleanup(CommandBuffer& cmd) override;

    const std::shared_ptr<Material>& samplingMaterial() const { return material_; }
    void destroyMaterial() { material_.reset(); }

private:
    std::shared_ptr<Material> material_;
    RenderTargetIdentifier source_;
    std::string destination_;
    Downsampling downsampling_ = Downsampling::None;
    bool taken_ = false;
};

} // namespace zq
