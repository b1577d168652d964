#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

class Transform;

// Graphics quality: one of four levels, the effect bit set the level turns
// on, the post-processing of a camera and its volume, HDR, shader level of
// detail, the render-resolution scale and the target frame rate. The class
// does not set its instance itself: whoever adds it stores it (the entry
// component does).
class ZqGfxMgr : public Component, public ComponentInstance<ZqGfxMgr> {
public:
    const char* typeName() const override { return "ZqGfxMgr"; }
    // The screen's size now is what the resolution scale applies to.
    ZqGfxMgr();
    // Gives ZqUtil the rendering ratio (resolutionRate of the instance).
    void awake() override;

    // The most a level (0 to 3) lets the rendering resolution be of the screen's.
    static constexpr float kLevelFactors[] = {0.65f, 0.75f, 0.85f, 0.9f};

    int StandardFPS = 60;
    int StandardFPSHalf = 30;
    // -1 until a level is set.
    int qualityLevel = -1;
    int Frame = 30;
    int srcScreenWidth = 0;
    int srcScreenHeight = 0;
    int gfxEffectTypeFlag = 0;
    float resolutionRate = 1;

    // Clamped to 0..3; nothing when it is the current level.
    void SetQualityLevel(int level);
    // Sets or clears the bits, then sends 2101 whether they changed or not.
    void SetGfxEffect(int effectType, bool isOpen);
    // True when any bit of the mask is set.
    bool isEffectOpened(int effectType) const { return (gfxEffectTypeFlag & effectType) != 0; }
    // The bit set applied to a camera's pipeline data and its volume's effects.
    void SetPostProcessing(Transform* transCamera, Transform* transPostProcess);
    void OpenBloom(Transform* transPostProcess, bool isOpen);
    void SetHDR(bool supportsHDR);
    void SetShadowDistance(float distance);
    // 0 none, 1 hard, 2 soft.
    void SetShadowType(Transform* transLight, int shadowType);
    void UpdateResolution();
    void ForceSetResolution();
    int GetGraphicsTier() const;
    void SetGraphicsTier(int tier);
    // The stored frame rate, then the stored or detected level, reported to analytics.
    void InitQulaityLevelByGetDeviceInfo();
    void InitFPS();
    void SetFrame(int newFrame);
    void UpdateShaderLOD();

    // The first-run level of this device (the detection table).
    static int DetectQualityLevel();
};

} // namespace zq
