/*
 * Owns the battle's systems in one registry, with member, getter and setter of each generated from
 * the ZQ_GS_PROPERTIES list. RuntimeOnLoad builds the schedulers and then the systems; the battle
 * calls after it start, pause, resume or reset those systems without destroying them. A slot may
 * be empty before loading or after a setter was given null, so these calls check each pointer
 * first.
 */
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
#define ZQ_GS_MEMBER(Type, Name) std::unique_ptr<Type> Name;
    // The list's order is the declaration order and thus decides destruction: a scheduler moved
    // behind the systems that joined it would be destroyed before them.
    ZQ_GS_PROPERTIES(ZQ_GS_MEMBER)
#undef ZQ_GS_MEMBER
};
Registry& registry() { return Registry::Instance(); }
} // namespace

// The setter takes ownership and destroys the system it replaces, so pointers from an earlier
// getter call dangle afterwards.
#define ZQ_GS_PROPERTY(Type, Name)                                                                           \
    Type* GS::Name() { return registry().Name.get(); }                                                       \
    void GS::Set##Name(std::unique_ptr<Type> value) { registry().Name = std::move(value); }
ZQ_GS_PROPERTIES(ZQ_GS_PROPERTY)
#undef ZQ_GS_PROPERTY

void GS::RuntimeOnLoad() {
    Registry& r = registry();
    if (r.built) return;
    // Each stored at once: the agents' constructors read GS::Update().
    // Without a live engine the first throws and nothing is built.
    r.Update = std::make_unique<UpdateSystem>(UpdateSystem::Mode::Update);
    r.LateUpdate = std::make_unique<UpdateSystem>(UpdateSystem::Mode::LateUpdate);
    r.FixedUpdate = std::make_unique<UpdateSystem>(UpdateSystem::Mode::FixedUpdate);
    // Set once all three schedulers stand: a throw from one of them leaves it false, and the next
    // call starts over.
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

namespace {
// The systems a battle's pause and resume reach, in order.
template <class F>
void eachPausable(F&& f) {
    // Each system is passed as its own type, so the callbacks are generic lambdas and need no
    // common base with Pause and Resume.
    if (auto* s = GS::AssetAction()) f(*s);
    if (auto* s = GS::MatAniAction()) f(*s);
    if (auto* s = GS::FreezeASystem()) f(*s);
    if (auto* s = GS::ScaleSystem()) f(*s);
    if (auto* s = GS::MotionCSystem()) f(*s);
}
} // namespace

void GS::GameSystemPause() {
    eachPausable([](auto& s) { s.Pause(); });
}

void GS::GameSystemResume() {
    eachPausable([](auto& s) { s.Resume(); });
}

void GS::GameSystemDispose() {
    // VisualBuff, FreezeASystem, HideSystem and CCurveAniSystem are not called here, so their
    // state carries over.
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
