#pragma once
#include "battle/systems/update_system.h"

#include <memory>

namespace zq {

class VisualBuffSystem;
class PopupTextSystem;
class DamageTextSystem;
class AssetActionSystem;
class MatAnimationSystem;
class FreezeActionSystem;
class HideMeshSystem;
class ScaleMeshSystem;
class MotionChangeSystem;
class HideBarSystem;
class CameraEffectSystem;
class ZqCustomCurveAnimationSystem;

// The registry's properties in declaration order: X(type, name).
#define ZQ_GS_PROPERTIES(X)                                                                                  \
    X(UpdateSystem, Update)                                                                                  \
    X(UpdateSystem, LateUpdate)                                                                              \
    X(UpdateSystem, FixedUpdate)                                                                             \
    X(VisualBuffSystem, VisualBuff)                                                                          \
    X(PopupTextSystem, PopupText)                                                                            \
    X(DamageTextSystem, DamageText)                                                                          \
    X(AssetActionSystem, AssetAction)                                                                        \
    X(MatAnimationSystem, MatAniAction)                                                                      \
    X(FreezeActionSystem, FreezeASystem)                                                                     \
    X(HideMeshSystem, HideSystem)                                                                            \
    X(ScaleMeshSystem, ScaleSystem)                                                                          \
    X(MotionChangeSystem, MotionCSystem)                                                                     \
    X(HideBarSystem, HBarSystem)                                                                             \
    X(CameraEffectSystem, CESystem)                                                                          \
    X(ZqCustomCurveAnimationSystem, CCurveAniSystem)

// The registry of the battle's three update schedulers and twelve game
// systems, built once by RuntimeOnLoad (the entry component's last start
// step) and reached as GS::<Property>() by the scene manager, the buff
// actions and the actors' hooks. Each property has a getter (null before
// RuntimeOnLoad) and a setter that hands the registry its object. Held as
// a single instance, so resetSingletons() forgets it, which takes its
// schedulers off the shared component. Main thread only.
class GS {
public:
    // The schedulers first (the agents' constructors join GS::Update()),
    // then the systems in the order of the properties below; a second call
    // does nothing.
    static void RuntimeOnLoad();

#define ZQ_GS_PROPERTY(Type, Name)                                                                           \
    static Type* Name();                                                                                     \
    static void Set##Name(std::unique_ptr<Type> value);
    ZQ_GS_PROPERTIES(ZQ_GS_PROPERTY)
#undef ZQ_GS_PROPERTY

    // The camera system finds the battle's camera rig.
    static void GameStart();
    // Effect views, material animation, freeze, scaling and animator-float
    // changes, in that order.
    static void GameSystemPause();
    static void GameSystemResume();
    // Effect views, material animation, damage and pop-up texts, scaling,
    // animator-float changes, health-bar hiding and the camera, in that
    // order; buffs, freezes, hidden meshes and curves keep their contents.
    static void GameSystemDispose();
};

} // namespace zq
