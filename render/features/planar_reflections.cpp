/*
 * Prepares a mirrored view for each accepted camera just before that camera renders, and hands the
 * picture and a sampling matrix to shaders as globals. Enabling hooks ExecutePlanarReflections
 * into the pipeline's begin-camera event; a call places a hidden camera made on first need,
 * provides a temporary texture, changes some global render settings, renders, and puts the
 * settings back. The hidden camera and the texture are kept between calls and given up in cleanUp,
 * which both disabling and destroying reach.
 */
#include "render/features/planar_reflections.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_globals.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"

#include <cmath>

namespace zq {

namespace {

// Leaves out the transform, the target texture and the camera type, which the caller sets itself.
// The culling mask copied here is later replaced by m_ReflectLayers.
void copySettings(const Camera& from, Camera& to) {
    to.orthographic = from.orthographic;
    to.orthographicSize = from.orthographicSize;
    to.fieldOfView = from.fieldOfView;
    to.cullingMask = from.cullingMask;
    to.nearClipPlane = from.nearClipPlane;
    to.farClipPlane = from.farClipPlane;
    to.allowDynamicResolution = from.allowDynamicResolution;
    to.allowHDR = from.allowHDR;
    to.allowMSAA = from.allowMSAA;
    to.clearFlags = from.clearFlags;
    to.backgroundColor = from.backgroundColor;
}

// Packs a plane as its normal in x, y, z and its distance term in w; a point q lies on it when
// dot(normal, q) + d is 0.
Vector4 planeOf(Vector3 normal, float d) { return {normal.x, normal.y, normal.z, d}; }

} // namespace

// Must run before the overrides, or Restore would put the overridden values back.
void PlanarReflections::PlanarReflectionSettingData::Set() {
    fog = RenderSettings::current().fog;
    maxLod = QualitySettings::current().maximumLODLevel;
    lodBias = QualitySettings::current().lodBias;
}

void PlanarReflections::PlanarReflectionSettingData::Restore() const {
    RenderSettings::current().fog = fog;
    QualitySettings::current().maximumLODLevel = maxLod;
    QualitySettings::current().lodBias = lodBias;
}

// One list shared by all instances, made on the first call and returned by reference so that
// callers can add to it.
std::vector<PlanarReflections::Notification>& PlanarReflections::BeginPlanarReflections() {
    static std::vector<Notification> subscribers;
    return subscribers;
}

float PlanarReflections::Factor(ResolutionMulltiplier m) {
    switch (m) {
    case ResolutionMulltiplier::Full:
        return 1;
    case ResolutionMulltiplier::Half:
        return 0.5f;
    case ResolutionMulltiplier::Third:
        return 0.33f;
    case ResolutionMulltiplier::Quarter:
        return 0.25f;
    }
    // Reached only by a number cast to the enum that matches no enumerator; it counts as Half.
    return 0.5f;
}

PlanarReflections::~PlanarReflections() = default;

void PlanarReflections::onEnable() {
    // Kept in a member because cleanUp needs the same callback to unsubscribe.
    onBeginCamera_ = RenderPipeline::CameraCallback::of(this, &PlanarReflections::ExecutePlanarReflections);
    RenderPipeline::current().addBeginCameraRendering(onBeginCamera_);
    subscribed_ = true;
}

void PlanarReflections::onDisable() { cleanUp(); }

void PlanarReflections::onDestroy() { cleanUp(); }

// Each step clears what it tested, so the second run, when destroying follows disabling, finds
// nothing left to do.
void PlanarReflections::cleanUp() {
    if (subscribed_) RenderPipeline::current().removeBeginCameraRendering(onBeginCamera_);
    subscribed_ = false;
    if (Camera* c = _reflectionCamera.get()) {
        GameObject& go = c->gameObject();
        go.transform().setParent(nullptr);
        destroyImmediate(go);
    }
    _reflectionCamera = nullptr;
    if (_reflectionTexture) RenderTexture::ReleaseTemporary(_reflectionTexture);
    _reflectionTexture.reset();
    _oldReflectionTextureSize = 0;
}

// Made on the first call and found again through _reflectionCamera afterwards; a new one is made
// if the old has been destroyed.
Camera& PlanarReflections::reflectionCamera() {
    if (Camera* c = _reflectionCamera.get()) return *c;
    GameObject& go = GameObject::create("Planar Reflections");
    go.transform().setPosition(transform().position());
    go.transform().setRotation(transform().rotation());
    auto& data = go.addComponent<UniversalAdditionalCameraData>();
    data.rendererIndex = 1;
    auto& cam = go.addComponent<Camera>();
    cam.depth = -10;
    // Disabled, so that it draws only when ExecutePlanarReflections asks for it.
    cam.setEnabled(false);
    _reflectionCamera = cam;
    return cam;
}

void PlanarReflections::ExecutePlanarReflections(ScriptableRenderContext&, Camera& camera) {
    if (camera.cameraType == CameraType::Reflection || camera.cameraType == CameraType::Preview) return;
    // Should the render below raise the begin-camera event for the hidden camera, this keeps it
    // from starting a reflection of its own.
    if (&camera == _reflectionCamera.get()) return;
    if (auto* data = camera.additionalData(); data && data->renderType != CameraRenderType::Base) return;

    Camera& reflection = reflectionCamera();
    // Without a target the plane is the world's ground: through the origin, facing up. With one,
    // the offset moves the plane along world up, not along the target's normal.
    Vector3 p = Vector3::zero();
    Vector3 n = Vector3::up();
    if (GameObject* t = target.get()) {
        p = t->transform().position() + Vector3::up() * m_planeOffset;
        n = t->transform().up();
    }

    copySettings(camera, reflection);
    reflection.cameraType = CameraType::Reflection;
    reflection.useOcclusionCulling = false;
    if (auto* data = reflection.additionalData()) data->renderShadows = m_settings.m_Shadows;

    // With p at height 2, n straight up and an offset of 0.07, d is -2.07, so the mirror lies at
    // height 2.07.
    const float d = -Vector3::dot(n, p) - m_settings.m_ClipPlaneOffset;
    const Matrix4x4 mirror = CameraMatrices::reflection(planeOf(n, d));

    const Vector3 eye = camera.transform().position();
    const Vector3 f = camera.transform().forward();
    // The transform is mirrored in height about p.y alone: an eye at height 5 over a plane at 2
    // goes to 2 * 2 - 5 = -1, and a downward gaze turns upward.
    reflection.transform().setPosition({eye.x, 2 * p.y - eye.y, eye.z});
    reflection.transform().setRotation(lookRotation({f.x, -f.y, f.z}));
    // Read from right to left: a world point is mirrored first and then seen through the ordinary
    // camera.
    reflectionView_ = CameraMatrices::worldToCamera(camera.transform()) * mirror;

    // The clip plane sits a little under the surface: for n straight up and an offset of 0.07 it
    // is 0.1 - 0.07 = 0.03 below p. It is carried into the mirrored camera's space because the
    // oblique projection, which cuts away what lies behind it, works there.
    const Vector3 clipPoint = p - Vector3::up() * 0.1f + n * m_settings.m_ClipPlaneOffset;
    const Vector3 cpos = reflectionView_.multiplyPoint(clipPoint);
    const Vector3 cnormal = reflectionView_.multiplyVector(n).normalized();
    const Vector4 clip = planeOf(cnormal, -Vector3::dot(cpos, cnormal));
    reflectionProjection_ = CameraMatrices::oblique(CameraMatrices::projection(camera), clip);
    reflection.cullingMask = m_settings.m_ReflectLayers;

    const float factor = Factor(m_settings.m_ResolutionMultiplier);
    // Made on first use and again when the resolution setting gives another factor; the old
    // texture goes back to the temporary pool first.
    if (!_reflectionTexture || _oldReflectionTextureSize != factor) {
        if (_reflectionTexture) RenderTexture::ReleaseTemporary(_reflectionTexture);
        auto asset = QualitySettings::current().renderPipeline();
        const float scale = asset ? asset->renderScale : 1.0f;
        RenderTextureDescriptor desc;
        // At least one texel, however small the camera.
        desc.width = std::max(1, static_cast<int>(std::floor(camera.pixelWidth() * scale * factor)));
        desc.height = std::max(1, static_cast<int>(std::floor(camera.pixelHeight() * scale * factor)));
        desc.depthBufferBits = 16;
        desc.colorFormat = Engine::current().device().supportsRGB111110Float
                               ? RenderTextureFormat::RGB111110Float
                               : RenderTextureFormat::DefaultHDR;
        _reflectionTexture = RenderTexture::GetTemporary(desc);
        _reflectionTexture->name = _planarReflectionTextureId;
        _oldReflectionTextureSize = factor;
    }
    reflection.targetTexture = _reflectionTexture;

    // From here to Restore the global settings are changed for this render only, so nothing in
    // between may leave the method early. The culling flag is not part of saved and is kept on its
    // own.
    PlanarReflectionSettingData saved;
    saved.Set();
    RenderPipeline& pipeline = RenderPipeline::current();
    const bool culling = pipeline.invertCulling;
    // A mirror reverses the winding of triangles, so front and back faces trade places.
    pipeline.invertCulling = true;
    RenderSettings::current().fog = false;
    QualitySettings::current().maximumLODLevel = 1;
    // Taken from the saved value, so the halving does not pile up from call to call: a bias of 2
    // is 1 here and 2 again afterwards.
    QualitySettings::current().lodBias = saved.lodBias * 0.5f;
    // Walks a copy of the list, so a callback may add or remove subscribers without breaking the
    // loop. Callbacks run after the overrides, and what they do to the saved settings is undone
    // too.
    for (auto& cb : std::vector<Notification>(BeginPlanarReflections()))
        if (cb) cb(pipeline.context(), reflection);
    if (reflection.transform().eulerAngles() != Vector3::zero()) {
        pipeline.RenderSingleCamera(reflection);
        ++renders_;
    }
    saved.Restore();
    pipeline.invertCulling = culling;

    auto& globals = ShaderGlobals::current();
    globals.SetGlobalTexture(_planarReflectionTextureId, _reflectionTexture);
    // Maps clip coordinates from -1..1 to the 0..1 of a texture: -1 * 0.5 + 0.5 = 0 and 1 * 0.5 +
    // 0.5 = 1. The matrix below applies it last, after local space, world and the viewing camera's
    // own unmirrored view and projection.
    Matrix4x4 bias = Matrix4x4::trs({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    const GameObject* t = target.get();
    const Matrix4x4 local = (t ? t->transform() : transform()).localToWorldMatrix();
    globals.SetGlobalMatrix("_PlanarProjMatrix", bias * CameraMatrices::projection(camera) *
                                                     CameraMatrices::worldToCamera(camera.transform()) *
                                                     local);
}

// Only the target refers to another object of the content. The copy constructor leaves the hidden
// camera, the texture and the subscription behind, so a copy builds its own.
void PlanarReflections::remapReferences(const ObjectRemap& copies) { copies.apply(target); }

} // namespace zq
