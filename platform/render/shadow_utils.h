#pragma once
#include "platform/engine/math.h"

namespace zq {

class CommandBuffer;
class Light;
class ScriptableRenderContext;
struct CullingResults;
class UniversalRenderPipelineAsset;
struct RenderingData;

// One cascade of a shadow map: its tile and its matrices (shadowTransform
// takes world points to the map's texture space, tile included).
struct ShadowSliceData {
    Matrix4x4 viewMatrix;
    Matrix4x4 projectionMatrix;
    Matrix4x4 shadowTransform;
    int offsetX = 0;
    int offsetY = 0;
    int resolution = 0;
};

// The main light's shadow settings of a frame, as the pipeline asset gives them.
struct ShadowData {
    int mainLightShadowmapWidth = 2048;
    int mainLightShadowmapHeight = 2048;
    // 1, 2 or 4.
    int mainLightShadowCascadesCount = 1;
    // Where the cascades end, as shares of the shadow distance (the last ends at 1).
    Vector3 mainLightShadowCascadesSplit{1, 0, 0};
    bool supportsSoftShadows = false;

    static ShadowData From(const UniversalRenderPipelineAsset& asset);
};

// The pipeline's shadow helpers over the stand-in's culling.
class ShadowUtils {
public:
    // The largest square tile of which tileCount fit in the atlas.
    static int GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount);

    // The view and projection of one cascade of a directional light, for the
    // camera of renderingData. Deterministic: the cascade's slice of the
    // camera's view out to the shadow distance is bounded by a sphere
    // (cascadeSplitDistance: centre, radius), the light looks at its centre
    // from shadowNearPlane + radius away, and an orthographic projection
    // covers it from shadowNearPlane to shadowNearPlane + 2 radius. Fails when
    // the light is not directional, the slice is empty, or nothing the camera
    // culled casts shadows. Every call is kept in the camera's frame record
    // with the near plane it was handed.
    static bool ExtractDirectionalLightMatrix(ScriptableRenderContext& context, const RenderingData& renderingData,
                                              const ShadowData& shadowData, const Light& light, int cascadeIndex,
                                              int shadowmapWidth, int shadowmapHeight, int shadowResolution,
                                              float shadowNearPlane, Vector4& cascadeSplitDistance,
                                              ShadowSliceData& shadowSliceData);

    // The camera's culled renderers that cast shadows.
    static CullingResults ShadowCasters(const RenderingData& renderingData);
    // Takes a depth-only temporary target of that size, draws into it and
    // clears its depth.
    static void GetTemporaryDepthTarget(CommandBuffer& cmd, const char* name, int width, int height, int depthBits);

    // World to the shadow map's texture space (0..1, depth too).
    static Matrix4x4 GetShadowTransform(const Matrix4x4& projection, const Matrix4x4& view);
    // Narrows a cascade's transform to its tile of the atlas.
    static void ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight);
};

} // namespace zq
