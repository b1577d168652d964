/*
 * Turns a quality level into engine settings and keeps the chosen effects as bits in
 * gfxEffectTypeFlag. At startup InitQulaityLevelByGetDeviceInfo restores the frame rate, then
 * passes the stored or detected level to SetQualityLevel, which sets the bits, HDR, shader detail
 * and resolution. The bits reach a camera and its volume only through SetPostProcessing or
 * OpenBloom, so a caller must apply them again after a level change.
 */
#include "world/quality/zq_gfx_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/quality_settings.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"
#include "resources/storage/zq_storage_tool.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_agent.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_game_const.h"

#include <algorithm>
#include <string>

namespace zq {

ZqGfxMgr::ZqGfxMgr() {
    // Without a running engine both sizes stay 0.
    if (Engine* e = Engine::tryCurrent()) {
        srcScreenWidth = e->screen().width;
        srcScreenHeight = e->screen().height;
    }
}

void ZqGfxMgr::awake() {
    // The callback looks the instance up on each call instead of capturing this, so it gives 1
    // when there is no instance.
    ZqUtil::SetResolutionRateSource([] {
        ZqGfxMgr* gfx = Instance();
        return gfx ? gfx->resolutionRate : 1.0f;
    });
}

void ZqGfxMgr::SetQualityLevel(int level) {
    // Clamping comes before the comparison: a request for 7 at level 3 becomes 3 and changes
    // nothing. The initial -1 differs from any clamped level, so the first call goes through.
    level = std::clamp(level, 0, 3);
    if (level == qualityLevel) return;
    ZqStorageTool::SetInt(ZqGameConst::LocalStorage_QualityLevel, level);
    ZqStorageTool::SaveData();
    // Must be set before UpdateShaderLOD and UpdateResolution below, which read it.
    qualityLevel = level;
    QualitySettings::current().SetQualityLevel(level, true);

    SetGfxEffect(UIGaussBlur, true);
    // The thresholds stack up. Level 1 turns on post-processing, colour grading and vignette;
    // level 2 adds bloom and tone mapping; level 3 adds the costlier group in the next loop.
    SetGfxEffect(PostProcessing, level > 0);
    for (int bit : {PP_FXAA, PP_AO, NgssSoftShadow, VolumetricCloud, PP_MotionBlur, PP_DOF})
        SetGfxEffect(bit, level > 2);
    for (int bit : {PP_Bloom, PP_ToneMapping}) SetGfxEffect(bit, level > 1);
    for (int bit : {PP_ColorGrading, PP_Vignette}) SetGfxEffect(bit, level > 0);
    SetGfxEffect(BattleUseFakeShadow, false);

    auto& app = Engine::current().application();
    if (Frame == -1) app.targetFrameRate = StandardFPSHalf;
    // Read back from the application, so Frame holds the rate in force there.
    Frame = app.targetFrameRate;
    SetHDR(level > 1);
    UpdateShaderLOD();
    UpdateResolution();
}

void ZqGfxMgr::SetGfxEffect(int effectType, bool isOpen) {
    // effectType is a mask, so one call may change several bits; the others keep their state.
    if (isOpen) gfxEffectTypeFlag |= effectType;
    else gfxEffectTypeFlag &= ~effectType;
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_GFX_EFFECT);
}

void ZqGfxMgr::SetPostProcessing(Transform* transCamera, Transform* transPostProcess) {
    if (transCamera)
        if (auto* data = transCamera->gameObject().getComponent<UniversalAdditionalCameraData>()) {
            data->stopNaN = true;
            data->renderPostProcessing = isEffectOpened(PostProcessing);
            // FXAA needs the general post-processing bit as well as its own.
            data->antialiasing = isEffectOpened(PostProcessing) && isEffectOpened(PP_FXAA)
                                     ? AntialiasingMode::FastApproximateAntialiasing
                                     : AntialiasingMode::None;
        }
    Volume* volume = transPostProcess ? transPostProcess->gameObject().getComponent<Volume>() : nullptr;
    if (!volume || !volume->profile) return;
    const VolumeProfile& p = *volume->profile;
    // An effect the profile lacks is skipped, so a volume need not carry them all.
    auto set = [](VolumeComponent* c, bool on) {
        if (c) c->active = on;
    };
    set(p.TryGet<Bloom>(), isEffectOpened(PP_Bloom));
    set(p.TryGet<CircleBasedBloom>(), isEffectOpened(PP_Bloom));
    set(p.TryGet<Vignette>(), isEffectOpened(PP_Vignette));
    set(p.TryGet<MotionBlurNew>(), isEffectOpened(PP_MotionBlur));
    set(p.TryGet<Tonemapping>(), isEffectOpened(PP_ToneMapping));
    set(p.TryGet<ColorAdjustments>(), isEffectOpened(PP_ColorGrading));
    set(p.TryGet<ColorLookup>(), isEffectOpened(PP_ColorGrading));
    set(p.TryGet<DepthOfField>(), isEffectOpened(PP_DOF));
}

void ZqGfxMgr::OpenBloom(Transform* transPostProcess, bool isOpen) {
    Volume* volume = transPostProcess ? transPostProcess->gameObject().getComponent<Volume>() : nullptr;
    if (!volume || !volume->profile) return;
    // A caller can hold bloom back but not force it past the level: at levels 0 and 1 the bit is
    // clear and bloom stays off. A later SetPostProcessing overwrites this choice with the bit
    // alone.
    const bool on = isOpen && isEffectOpened(PP_Bloom);
    if (auto* b = volume->profile->TryGet<Bloom>()) b->active = on;
    if (auto* b = volume->profile->TryGet<CircleBasedBloom>()) b->active = on;
}

void ZqGfxMgr::SetHDR(bool supportsHDR) {
    if (auto asset = QualitySettings::current().renderPipeline()) asset->supportsHDR = supportsHDR;
}

void ZqGfxMgr::SetShadowDistance(float distance) {
    if (auto asset = QualitySettings::current().renderPipeline()) asset->shadowDistance = distance;
}

void ZqGfxMgr::SetShadowType(Transform* transLight, int shadowType) {
    Light* light = transLight ? transLight->gameObject().getComponent<Light>() : nullptr;
    if (!light) return;
    // Out-of-range values go to the nearest end, so 5 gives soft shadows and -1 none.
    const auto wanted = static_cast<LightShadows>(std::clamp(shadowType, 0, 2));
    if (light->shadows != wanted) light->shadows = wanted;
}

void ZqGfxMgr::UpdateResolution() {
    float scale = 1;
    // Caps the rendered height at 1920. A 1080 by 2400 screen at level 3 gets min(0.8, 0.9) = 0.8,
    // which is 864 by 1920; at level 0 the factor 0.65 is smaller and wins.
    if (srcScreenHeight > 1920) scale = 1920.0f / static_cast<float>(srcScreenHeight);
    // Keeps the unset level -1 from indexing the table.
    if (qualityLevel >= 0 && qualityLevel <= 3)
        scale = std::min(scale, kLevelFactors[static_cast<std::size_t>(qualityLevel)]);
    resolutionRate = scale;
    ForceSetResolution();
}

void ZqGfxMgr::ForceSetResolution() {
    // Scales the size taken at construction, not the current one, so repeated calls do not shrink
    // the picture further.
    Engine::current().screen().SetResolution(
        static_cast<int>(resolutionRate * static_cast<float>(srcScreenWidth)),
        static_cast<int>(resolutionRate * static_cast<float>(srcScreenHeight)), true);
}

int ZqGfxMgr::GetGraphicsTier() const { return static_cast<int>(Graphics::activeTier()); }

void ZqGfxMgr::SetGraphicsTier(int tier) {
    Graphics::setActiveTier(static_cast<GraphicsTier>(std::clamp(tier, 0, 2)));
}

void ZqGfxMgr::InitQulaityLevelByGetDeviceInfo() {
    // Comes first because SetQualityLevel later reads the application's rate back into Frame.
    InitFPS();
    int level = ZqStorageTool::GetInt(ZqGameConst::LocalStorage_QualityLevel, qualityLevel);
    // A stored value that is no level counts as none: the device decides again.
    if (level < -1 || level > 3) level = -1;
    if (level == -1) level = DetectQualityLevel();
    PXSDK::GASDK::ParamsBuilder params;
    params.Append("quality_level", std::to_string(level));
    PXSDK::SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, "init_quality_level", &params);
    // Also stores a newly detected level, so the next start reads it instead of detecting again.
    SetQualityLevel(level);
}

void ZqGfxMgr::InitFPS() {
    int stored = ZqStorageTool::GetInt(ZqGameConst::LocalStorage_FRAME, Frame);
    if (stored == -1) return;
    // 60 stands for the standard rate, so it follows StandardFPS if that field is changed.
    if (stored == 60) stored = StandardFPS;
    SetFrame(stored);
}

void ZqGfxMgr::SetFrame(int newFrame) {
    // An unchanged rate touches neither the application nor the storage.
    if (newFrame == Frame) return;
    if (newFrame == 60) newFrame = StandardFPS;
    Engine::current().application().targetFrameRate = newFrame;
    Frame = newFrame;
    ZqStorageTool::SetInt(ZqGameConst::LocalStorage_FRAME, newFrame);
}

void ZqGfxMgr::UpdateShaderLOD() {
    // Levels 1 and 2, and an unset level, share 300. Subshaders with a higher LOD value than the
    // limit are not used.
    Shader::setGlobalMaximumLOD(qualityLevel == 0 ? 200 : qualityLevel == 3 ? 400 : 300);
}

} // namespace zq
