#include "battle/systems/gs.h"

#include "battle/systems/asset_action_system.h"
#include "battle/systems/camera_effect_system.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/hide_bar_system.h"
#include "battle/systems/hide_mesh_system.h"
#include "battle/systems/mat_animation_system.h"
#include "battle/systems/motion_change_system.h"
#include "battle/systems/popup_text_system.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/systems/visual_buff_system.h"
#include "battle/systems/zq_custom_curve_animation_system.h"
#include "core/common/zq_singleton.h"

namespace zq {

namespace {
// Members go in reverse: the systems first, while the schedulers they
// joined still live.
struct Registry : ZqSingleton<Registry> {
    bool built = false;
    std::unique_ptr<UpdateSystem> Update, LateUpdate, FixedUpdate;
    std::unique_ptr<VisualBuffSystem> VisualBuff;
    std::unique_ptr<PopupTextSystem> PopupText;
    std::unique_ptr<DamageTextSystem> DamageText;
    std::unique_ptr<AssetActionSystem> AssetAction;
    std::unique_ptr<MatAnimationSystem> MatAniAction;
    std::unique_ptr<FreezeActionSystem> FreezeASystem;
    std::unique_ptr<HideMeshSystem> HideSystem;
    std::unique_ptr<ScaleMeshSystem> ScaleSystem;
    std::unique_ptr<MotionChangeSystem> MotionCSystem;
    std::unique_ptr<HideBarSystem> HBarSystem;
    std::unique_ptr<CameraEffectSystem> CESystem;
    std::unique_ptr<ZqCustomCurveAnimationSystem> CCurveAniSystem;
};
Registry& registry() { return Registry::Instance(); }
} // namespace

#define ZQ_GS_PROPERTY(Type, Name)                                                                           \
    Type* GS::Name() { return registry().Name.get(); }                                                       \
    void GS::Set##Name(std::unique_ptr<Type> value) { registry().Name = std::move(value); }
ZQ_GS_PROPERTY(UpdateSystem, Update)
ZQ_GS_PROPERTY(UpdateSystem, LateUpdate)
ZQ_GS_PROPERTY(UpdateSystem, FixedUpdate)
ZQ_GS_PROPERTY(VisualBuffSystem, VisualBuff)
ZQ_GS_PROPERTY(PopupTextSystem, PopupText)
ZQ_GS_PROPERTY(DamageTextSystem, DamageText)
ZQ_GS_PROPERTY(AssetActionSystem, AssetAction)
ZQ_GS_PROPERTY(MatAnimationSystem, MatAniAction)
ZQ_GS_PROPERTY(FreezeActionSystem, FreezeASystem)
ZQ_GS_PROPERTY(HideMeshSystem, HideSystem)
ZQ_GS_PROPERTY(ScaleMeshSystem, ScaleSystem)
ZQ_GS_PROPERTY(MotionChangeSystem, MotionCSystem)
ZQ_GS_PROPERTY(HideBarSystem, HBarSystem)
ZQ_GS_PROPERTY(CameraEffectSystem, CESystem)
ZQ_GS_PROPERTY(ZqCustomCurveAnimationSystem, CCurveAniSystem)
#undef ZQ_GS_PROPERTY

void GS::RuntimeOnLoad() {
    Registry& r = registry();
    if (r.built) return;
    // Each stored at once: the agents' constructors read GS::Update().
    // Without a live engine the first throws and nothing is built.
    r.Update = std::make_unique<UpdateSystem>(UpdateSystem::Mode::Update);
    r.LateUpdate = std::make_unique<UpdateSystem>(UpdateSystem::Mode::LateUpdate);
    r.FixedUpdate = std::make_unique<UpdateSystem>(UpdateSystem::Mode::FixedUpdate);
    r.built = true;
    r.VisualBuff = std::make_unique<VisualBuffSystem>();
    r.PopupText = std::make_unique<PopupTextSystem>();
    r.DamageText = std::make_unique<DamageTextSystem>();
    r.AssetAction = std::make_unique<AssetActionSystem>();
    r.MatAniAction = std::make_unique<MatAnimationSystem>();
    r.FreezeASystem = std::make_unique<FreezeActionSystem>();
    r.HideSystem = std::make_unique<HideMeshSystem>();
    r.ScaleSystem = std::make_unique<ScaleMeshSystem>();
    r.MotionCSystem = std::make_unique<MotionChangeSystem>();
    r.HBarSystem = std::make_unique<HideBarSystem>();
    r.CESystem = std::make_unique<CameraEffectSystem>();
    r.CCurveAniSystem = std::make_unique<ZqCustomCurveAnimationSystem>();
}

void GS::GameStart() {
    if (auto* s = CESystem()) s->Start();
}

void GS::GameSystemPause() {
    if (auto* s = AssetAction()) s->Pause();
    if (auto* s = MatAniAction()) s->Pause();
    if (auto* s = FreezeASystem()) s->Pause();
    if (auto* s = ScaleSystem()) s->Pause();
    if (auto* s = MotionCSystem()) s->Pause();
}

void GS::GameSystemResume() {
    if (auto* s = AssetAction()) s->Resume();
    if (auto* s = MatAniAction()) s->Resume();
    if (auto* s = FreezeASystem()) s->Resume();
    if (auto* s = ScaleSystem()) s->Resume();
    if (auto* s = MotionCSystem()) s->Resume();
}

void GS::GameSystemDispose() {
    if (auto* s = AssetAction()) s->Dispose();
    if (auto* s = MatAniAction()) s->Dispose();
    if (auto* s = DamageText()) s->Dispose();
    if (auto* s = PopupText()) s->Dispose();
    if (auto* s = ScaleSystem()) s->Dispose();
    if (auto* s = MotionCSystem()) s->Dispose();
    if (auto* s = HBarSystem()) s->Dispose();
    if (auto* s = CESystem()) s->Dispose();
}

} // namespace zq
