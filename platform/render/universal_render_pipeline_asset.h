#pragma once
#include "platform/engine/math.h"
#include "platform/render/scriptable_renderer.h"

#include <memory>
#include <vector>

namespace zq {

// The render pipeline's settings: HDR, shadow distance and the renderers
// cameras can use (the first by default).
class UniversalRenderPipelineAsset {
public:
    bool supportsHDR = true;
    float shadowDistance = 50;
    bool supportsMainLightShadows = true;
    bool supportsAdditionalLightShadows = false;
    // The main light's shadow map: its size, its cascades (1, 2 or 4) and
    // where they split the shadow distance (shares of it).
    int mainLightShadowmapResolution = 2048;
    int shadowCascadeCount = 1;
    float cascade2Split = 0.25f;
    Vector3 cascade4Split{0.067f, 0.2f, 0.467f};
    bool supportsSoftShadows = false;
    // Shadowed spot lights share one atlas of this size.
    int additionalLightsShadowmapResolution = 2048;
    // Cameras get the scene's depth ("_CameraDepthTexture", by a depth
    // prepass) and a copy of their opaque image ("_CameraOpaqueTexture").
    bool supportsCameraDepthTexture = false;
    bool supportsCameraOpaqueTexture = false;
    // Cameras render at this share of their pixel size.
    float renderScale = 1;
    std::vector<std::shared_ptr<ScriptableRenderer>> renderers;
    int defaultRendererIndex = 0;
    // How the opaque copy is reduced (copy_color_pass.h).
    enum class Downsampling { None = 0, _2xBilinear = 1, _4xBox = 2, _4xBilinear = 3 };
    Downsampling opaqueDownsampling = Downsampling::_2xBilinear;
    bool supportsDynamicBatching = false;

    // The renderer at index; the default one for -1 or an index out of range;
    // null without renderers.
    ScriptableRenderer* GetRenderer(int index) const;
};

} // namespace zq
