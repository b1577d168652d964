#pragma once

namespace zq {

// The four graphics quality levels.
enum class QualityLevel { Low = 0, Medium = 1, High = 2, Ultra = 3 };

// The optional graphics effects: bits of ZqGfxMgr::gfxEffectTypeFlag that a
// quality level turns on and renderers and windows test.
enum GfxEffectType : int {
    UIGaussBlur = 1,
    PostProcessing = 2,
    PP_FXAA = 4,
    PP_Bloom = 8,
    PP_ColorGrading = 16,
    PP_Vignette = 32,
    PP_AO = 64,
    BattleUseFakeShadow = 128,
    NgssSoftShadow = 256,
    VolumetricCloud = 512,
    PP_MotionBlur = 1024,
    PP_ToneMapping = 2048,
    PP_DOF = 4096,
};

} // namespace zq
