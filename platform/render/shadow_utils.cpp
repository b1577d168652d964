/*
 * Works out where each cascade of a directional light's shadow map lies and which matrices draw
 * and sample it. ShadowData::From settles the cascade count and splits,
 * GetMaxTileResolutionInAtlas the tile size, and ExtractDirectionalLightMatrix uses both to fill
 * one slice per call. The slice's shadowTransform is built in two steps, clip space to 0..1 and
 * then, with several cascades, into the tile. Other helpers gather the shadow casters and set up
 * the depth target.
 */
#include "platform/render/shadow_utils.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/universal_render_pipeline_asset.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zq {

namespace {

// The share of the shadow distance at which a cascade ends. The last one ends at 1 whatever the
// split says, so the cascades together reach the full distance.
float splitShare(const ShadowData& d, int index) {
    if (index >= d.mainLightShadowCascadesCount - 1) return 1;
    const float shares[3] = {d.mainLightShadowCascadesSplit.x, d.mainLightShadowCascadesSplit.y,
                             d.mainLightShadowCascadesSplit.z};
    return shares[index];
}

bool castsShadow(const Renderer* r) { return r->shadowCastingMode != Renderer::ShadowCastingMode::Off; }

bool castsShadows(const std::vector<const Renderer*>& renderers) {
    return std::any_of(renderers.begin(), renderers.end(), castsShadow);
}

} // namespace

ShadowData ShadowData::From(const UniversalRenderPipelineAsset& asset) {
    ShadowData d;
    d.mainLightShadowmapWidth = d.mainLightShadowmapHeight = std::max(1, asset.mainLightShadowmapResolution);
    const int n = asset.shadowCascadeCount;
    // Rounds down to a supported count: 3 gives 2, 5 gives 4, and 0 gives 1. A single cascade
    // keeps the default split.
    d.mainLightShadowCascadesCount = n >= 4 ? 4 : (n >= 2 ? 2 : 1);
    if (d.mainLightShadowCascadesCount == 2) d.mainLightShadowCascadesSplit = {asset.cascade2Split, 1, 0};
    else if (d.mainLightShadowCascadesCount == 4) d.mainLightShadowCascadesSplit = asset.cascade4Split;
    d.supportsSoftShadows = asset.supportsSoftShadows;
    return d;
}

// Starts from the shorter side and halves until enough tiles fit: in a 2048 by 2048 atlas, four
// tiles go from 2048 (one fits) to 1024 (four fit). It stops at 1 even if the count still doesn't
// fit.
int ShadowUtils::GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount) {
    int resolution = std::max(1, std::min(atlasWidth, atlasHeight));
    auto tiles = [&] { return (atlasWidth / resolution) * (atlasHeight / resolution); };
    while (tiles() < tileCount && resolution > 1) resolution >>= 1;
    return resolution;
}

bool ShadowUtils::ExtractDirectionalLightMatrix(ScriptableRenderContext& context, const RenderingData& data,
                                                const ShadowData& shadowData, const Light& light, int cascadeIndex,
                                                int shadowmapWidth, int shadowmapHeight, int shadowResolution,
                                                float shadowNearPlane, Vector4& cascadeSplitDistance,
                                                ShadowSliceData& slice) {
    ShadowExtractionRecord rec;
    rec.light = light.gameObject().name();
    rec.cascade = cascadeIndex;
    rec.nearPlane = shadowNearPlane;
    const Camera* camera = data.camera;
    const float distance = data.maxShadowDistance;
    // A cascade begins where the one before it ends, the first at the camera's near plane. With
    // splits 0.1, 0.3, 0.6 and a distance of 50, cascade 1 runs from 5 to 15.
    const float lo = cascadeIndex == 0 || !camera ? (camera ? camera->nearClipPlane : 0)
                                                  : splitShare(shadowData, cascadeIndex - 1) * distance;
    const float hi = splitShare(shadowData, cascadeIndex) * distance;
    const bool ok = camera && light.type == LightType::Directional && hi > lo &&
                    (castsShadows(data.opaque) || castsShadows(data.transparent));
    rec.extracted = ok;
    // Recorded before the early return, so failed calls show up too. On failure
    // cascadeSplitDistance and slice are left untouched.
    context.recordShadowExtraction(rec);
    if (!ok) return false;

    const Transform& view = camera->transform();
    const float aspect = camera->aspect();
    const float halfHeight = camera->orthographic
                                 ? camera->orthographicSize
                                 : hi * std::tan(camera->fieldOfView * math::kDeg2Rad * 0.5f);
    const float halfDepth = (hi - lo) * 0.5f;
    // Distance from the middle of the slice to a corner of its far end, the widest part in
    // perspective. For 10 to 20 deep, a 90 degree field of view and aspect 1, halfHeight is 20,
    // halfDepth 5 and the radius about 28.7.
    const float radius = std::sqrt(halfDepth * halfDepth + halfHeight * halfHeight * (1 + aspect * aspect));
    const Vector3 centre = view.position() + view.forward() * (lo + halfDepth);
    cascadeSplitDistance = {centre.x, centre.y, centre.z, radius};

    const Vector3 forward = light.transform().forward();
    // Backing off by the near plane plus the radius puts the sphere's nearest point exactly on the
    // near plane. With 0.1 and radius 10, the eye is 10.1 away and depth runs from 0.1 to 20.1.
    const Vector3 eye = centre - forward * (shadowNearPlane + radius);
    Matrix4x4 flip;
    flip.at(2, 2) = -1;
    // The inverse brings world points into the light's space with forward along +z; flip negates z
    // so that the view looks down -z.
    slice.viewMatrix = flip * Matrix4x4::trs(eye, light.transform().rotation(), Vector3::one()).inverse();
    slice.projectionMatrix =
        CameraMatrices::orthographic(radius, 1, shadowNearPlane, shadowNearPlane + 2 * radius);
    slice.resolution = shadowResolution;
    // Tiles fill a grid two wide, row by row: cascade 1 sits at (resolution, 0) and cascade 2 at
    // (0, resolution).
    slice.offsetX = (cascadeIndex % 2) * shadowResolution;
    slice.offsetY = (cascadeIndex / 2) * shadowResolution;
    slice.shadowTransform = GetShadowTransform(slice.projectionMatrix, slice.viewMatrix);
    // A lone cascade skips this, and its transform spans the whole map.
    if (shadowData.mainLightShadowCascadesCount > 1) ApplySliceTransform(slice, shadowmapWidth, shadowmapHeight);
    return true;
}

// Opaque renderers come first, then transparent ones, each in their culled order. Only pointers
// are copied.
CullingResults ShadowUtils::ShadowCasters(const RenderingData& data) {
    CullingResults out;
    for (const auto* list : {&data.opaque, &data.transparent})
        std::copy_if(list->begin(), list->end(), std::back_inserter(out.visibleRenderers), castsShadow);
    return out;
}

void ShadowUtils::GetTemporaryDepthTarget(CommandBuffer& cmd, const char* name, int width, int height,
                                          int depthBits) {
    RenderTextureDescriptor d;
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.depthBufferBits = depthBits;
    d.colorFormat = RenderTextureFormat::Depth;
    // The target must be taken under its name before it can be set, and set before the clear,
    // which acts on the current target.
    cmd.GetTemporaryRT(name, d);
    cmd.SetRenderTarget(name);
    cmd.ClearRenderTarget(true, false, {0, 0, 0, 0});
}

// The product applies right to left: view, projection, then a bias that halves and adds 0.5,
// taking -1 to 0 and 1 to 1 on each axis.
Matrix4x4 ShadowUtils::GetShadowTransform(const Matrix4x4& projection, const Matrix4x4& view) {
    Matrix4x4 bias;
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    return bias * projection * view;
}

// Multiplied from the left, so it acts on coordinates already in 0..1. A 1024 tile at offset 1024
// in a 2048 atlas takes them to 0.5..1. Each call narrows again, so apply it once per slice.
void ShadowUtils::ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight) {
    const float w = 1.0f / std::max(1, atlasWidth);
    const float h = 1.0f / std::max(1, atlasHeight);
    Matrix4x4 tile;
    tile.at(0, 0) = slice.resolution * w;
    tile.at(1, 1) = slice.resolution * h;
    tile.at(0, 3) = slice.offsetX * w;
    tile.at(1, 3) = slice.offsetY * h;
    slice.shadowTransform = tile * slice.shadowTransform;
}

} // namespace zq
