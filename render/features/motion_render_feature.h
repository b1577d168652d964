#pragma once
#include "platform/engine/ref.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "render/features/mobile_motion_blur.h"
#include "render/features/mobile_motion_data.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

class Camera;
class Material;

// Writes the screen's motion vectors after the opaque objects: the camera's
// own motion over the whole screen, then the opaque objects of the chosen layers.
class MotionVectorRenderPass : public ScriptableRenderPass {
public:
    static constexpr const char* PreviousViewProjectionMatrix = "_PrevViewProjMatrix";
    static constexpr const char* MotionVectorTexture = "_MotionVectorTexture";
    static constexpr const char* ProfileingTag = "Mobile MotionVector";
    static constexpr const char* s_ShaderTags = "MotionVectors";
    static constexpr const char* CameraShader = "Hidden/MotionVectors/Camera";
    static constexpr const char* ObjectShader = "Hidden/MotionVectors/Object";

    MotionVectorRenderPass();
    void Setup(MobileMotionData* motionData, int mask);
    void Setup(MobileMotionData* motionData) { Setup(motionData, layerMask); }
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;

    bool m_MotionVectorHandle = false; // "_MotionVectorTexture" taken this frame
    std::shared_ptr<Material> m_CameraMaterial;
    std::shared_ptr<Material> m_ObjectMaterial;
    MobileMotionData* m_MotionData = nullptr;
    int layerMask = -1;
};

// Blurs the camera image along the motion vectors after the transparent
// objects, at half size for Low and Medium, full size for High.
class MotionBlurRenderPass : public ScriptableRenderPass {
public:
    static constexpr const char* ProfileingTag = "Mobile Motion Blur";
    static constexpr const char* MotionBlurShader = "Hidden/MobileMotionBlur";
    static constexpr const char* kBlurTarget = "_MobileMotionBlurTemp";

    MotionBlurRenderPass();
    void Setup(const MobileMotionBlur& motionBlur);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

    std::shared_ptr<Material> m_Material;
    MobileMotionBlur m_MotionBlur;
};

// The motion blur of every game camera with post-processing on, while the
// volume stack gives MobileMotionBlur an intensity above 0.
class MotionRenderFeature : public ScriptableRendererFeature {
public:
    static constexpr const char* kName = "MotionBlur";
    const char* typeName() const override { return "MotionRenderFeature"; }

    std::unique_ptr<MotionVectorRenderPass> m_MotionVectorRenderPass;
    std::unique_ptr<MotionBlurRenderPass> m_MotionBlurRenderPass;
    int layerMask = -1;

    ~MotionRenderFeature() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    // Destroys the passes' materials.
    void Dispose();

    // The camera's history; null for a camera that never got the passes.
    const MobileMotionData* motionData(const Camera& camera) const;
    std::size_t motionDataCount() const { return m_MotionDatas.size(); }

private:
    // Keyed by camera, held weakly: a destroyed camera's record goes.
    struct Entry {
        Ref<Camera> camera;
        MobileMotionData data;
    };
    std::map<const Camera*, Entry> m_MotionDatas;
};

} // namespace zq
