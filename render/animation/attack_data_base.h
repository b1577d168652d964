/*
 * Holds the settings of one attack action as a plain record that is copied by assignment. The
 * defaults stand in a new record until its fields are set, and the curve pointers start out null.
 * Two small queries combine the stiff-curve flags.
 */
#pragma once
#include "platform/engine/math.h"

#include <memory>

namespace zq {
// A declaration is enough here, since copying and destroying a shared_ptr does not need the full
// type.
class AnimationCurve;
}

namespace zq::RavorOzadod::Battle {

// The base data of an attack action, with the values a new record starts with.
struct AttackDataBase {
    int layer = 0;
    float crossFadeDuration = 0.2f;
    bool triggerBeBackAnimaIfDamaged = true;
    bool loop = false;
    float defaultStartTime = 0;
    float delay = 0;
    bool overridePlaySpeed = false;
    float playSpeed = 0;
    bool IsFlying = false;
    bool plotKill = false;
    float damageRatio = 1;
    bool delayedHitBack = false;
    float atkPower = 0;
    int atkAngle = 0;
    float atkRangeMin = 0;
    float atkRangeMax = 0;
    bool beatShaking = false;
    bool needCoolDown = false;
    float CoolDownDuration = 2;
    bool useRootMotion = true;
    bool overrideRootMotionRatio = false;
    float rootMotionRatio = -1;
    Vector3 moveRootMotionRatio{1, 1, 1};
    Vector3 rotateRootMotionRatio{1, 1, 1};
    float moveSpeed = 0;
    bool useSpeedCurve = false;
    // Curves are shared by copies, not duplicated.
    std::shared_ptr<AnimationCurve> speedCurve;
    float frozenForFail = 0;
    float frozenTime = 0.15f;
    float selfFrozenTime = 0.13f;
    bool useStiffCurve = false;
    bool targetUseCustomStiffCurve = false;
    bool selfUseCustomStiffCurve = false;
    std::shared_ptr<AnimationCurve> stiffCurve;
    std::shared_ptr<AnimationCurve> selfStiffCurve;
    bool makeFly = false;

    // Assigning the whole struct means a new field is copied without a change here.
    void CopyData(const AttackDataBase& src) { *this = src; }
    // With useStiffCurve off this is false, even when targetUseCustomStiffCurve is on.
    bool TargetUseCustomStiffCurve() const { return targetUseCustomStiffCurve && useStiffCurve; }
    bool SelfUseCustomStiffCurve() const { return selfUseCustomStiffCurve && useStiffCurve; }
};

} // namespace zq::RavorOzadod::Battle
