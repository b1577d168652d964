#pragma once
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/shadow_utils.h"

#include <array>

namespace zq {

class Light;
struct ApplicationSettings;
struct DeviceSettings;

// The main light's shadow map for a camera, as the pipeline draws it, with
// the project's near plane: the extraction is handed a quarter of the
// light's shadow near plane (at least 0.1), and a single cascade of a light
// whose near plane is beyond 0.1 is drawn with its points scaled about the
// world origin by near plane + 1, which the receivers' transform matches.
class CustomMainLightShadowCasterPass : public ScriptableRenderPass {
public:
    static constexpr int k_MaxCascades = 4;
    static constexpr int k_ShadowmapBufferBits = 16;
    static constexpr const char* k_MainLightShadowmapTexture = "_MainLightShadowmapTexture";

    explicit CustomMainLightShadowCasterPass(RenderPassEvent event = RenderPassEvent::BeforeRenderingShadows);

    // Whether the main light's shadows are drawn for the camera this frame;
    // false without a light that casts shadows or when a cascade's matrices
    // cannot be extracted.
    bool Setup(ScriptableRenderContext& context, RenderingData& renderingData, const Light* mainLight,
               const ShadowData& shadowData);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void OnCameraCleanup(CommandBuffer& cmd) override;

    // The box filter over soft shadows: mobile platforms, the Switch and
    // OpenGL ES 3 devices.
    static bool SupportsBoxFilterForShadows(const ApplicationSettings& application, const DeviceSettings& device);

    int m_ShadowCasterCascadesCount = 0;
    int m_ShadowmapWidth = 0;
    int m_ShadowmapHeight = 0;
    std::array<ShadowSliceData, k_MaxCascades> m_CascadeSlices{};
    std::array<Vector4, k_MaxCascades> m_CascadeSplitDistances{};
    // The square of the camera's shadow distance.
    float m_MaxShadowDistance = 0;
    // Fixed when the pass is made, from the device it runs on.
    const bool m_SupportsBoxFilterForShadows;

private:
    void setupReceiverConstants(CommandBuffer& cmd) const;

    const Light* light_ = nullptr;
    ShadowData shadowData_;
    bool softShadows_ = false;
    bool taken_ = false;
};

} // namespace zq
