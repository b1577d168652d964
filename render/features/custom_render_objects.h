#pragma once
#include "platform/engine/math.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/render_pass_event.h"
#include "platform/render/render_state_block.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;

// The settings' stencil record and the pass's state are the draw's own.
using CustomStencilStateData = StencilStateData;
using CustomRenderStateBlock = RenderStateBlock;

// A view the objects are drawn from in place of the camera's: a perspective
// of this field of view (the camera's aspect and clip planes), and the
// offset added to the view matrix's translation. With restoreCamera the
// camera's own matrices are set again after the draw.
struct CustomCameraSettings {
    bool overrideCamera = false;
    bool restoreCamera = true;
    Vector4 offset{0, 0, 0, 0};
    float cameraFieldOfView = 60;
};

// Draws the chosen layers' objects again at a point of the frame; besides
// the opaque and transparent queues it can take every queue at once.
class CustomRenderObjectsPass : public ScriptableRenderPass {
public:
    enum class RenderQueueType { All = -1, Opaque = 0, Transparent = 1 };
    static constexpr const char* kPassName = "CustomRenderObjectsPass";

    CustomRenderObjectsPass(std::string profilerTag, RenderPassEvent event, std::vector<std::string> shaderTags,
                            RenderQueueType renderQueueType, int layerMask, CustomCameraSettings cameraSettings);

    void SetDetphState(bool writeEnabled, CompareFunction function = CompareFunction::Less);
    void SetStencilState(int reference, CompareFunction compareFunction, StencilOp passOp, StencilOp failOp,
                         StencilOp zFailOp);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

    std::shared_ptr<Material> overrideMaterial;
    int overrideMaterialPassIndex = 0;

    const std::string& profilerTag() const { return m_ProfilerTag; }
    RenderQueueType renderQueueType() const { return m_RenderQueueType; }
    const FilteringSettings& filteringSettings() const { return m_FilteringSettings; }
    const std::vector<std::string>& shaderTags() const { return m_ShaderTagIdList; }
    const CustomRenderStateBlock& renderStateBlock() const { return m_RenderStateBlock; }
    const CustomCameraSettings& cameraSettings() const { return m_CameraSettings; }

private:
    std::string m_ProfilerTag;
    RenderQueueType m_RenderQueueType;
    FilteringSettings m_FilteringSettings;
    std::vector<std::string> m_ShaderTagIdList;
    CustomRenderStateBlock m_RenderStateBlock;
    CustomCameraSettings m_CameraSettings;
};

// The project's render-objects feature, as renderer assets list it.
class CustomRenderObjects : public ScriptableRendererFeature {
public:
    static constexpr const char* kTypeName = "CustomRenderObjects";
    const char* typeName() const override { return kTypeName; }

    struct FilterSettings {
        CustomRenderObjectsPass::RenderQueueType RenderQueueType = CustomRenderObjectsPass::RenderQueueType::All;
        int LayerMask = 0;
        std::vector<std::string> PassNames;
    };
    struct RenderObjectsSettings {
        std::string passTag = "CustomRenderObjectsFeature";
        RenderPassEvent Event = RenderPassEvent::AfterRenderingOpaques;
        FilterSettings filterSettings;
        std::shared_ptr<Material> overrideMaterial;
        int overrideMaterialPassIndex = 0;
        bool overrideDepthState = false;
        CompareFunction depthCompareFunction = CompareFunction::LessEqual;
        bool enableWrite = true;
        CustomStencilStateData stencilSettings;
        CustomCameraSettings cameraSettings;
    };
    RenderObjectsSettings settings;

    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    // Made by Create.
    CustomRenderObjectsPass* pass() const { return renderObjectsPass.get(); }

private:
    std::unique_ptr<CustomRenderObjectsPass> renderObjectsPass;
};

} // namespace zq
