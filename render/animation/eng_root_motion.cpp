/*
 * Measures how far an animator's transform moves, and can hold that transform in place. The
 * default local position is taken once, in awake or start; Init(true) puts the animator back there
 * and records the entered positions and angles, and UpdateProcess measures against those records.
 * Init(true) therefore has to come before the updates.
 */
#include "render/animation/eng_root_motion.h"

#include "platform/engine/transform.h"

namespace zq::RavorOzadod::Battle {

// trans and animatorTrans_ are left out, because they are cached from the source's own objects.
EngRootMotion::EngRootMotion(const EngRootMotion& o)
    : PausableObject(o),
      setActive(o.setActive),
      animator(o.animator),
      moveEnabled(o.moveEnabled),
      rotationEnabled(o.rotationEnabled),
      ratio(o.ratio),
      accumulatedDisplacement(o.accumulatedDisplacement),
      accumulatedRotation(o.accumulatedRotation),
      defaultRatio(o.defaultRatio),
      defaultRatioSaved(o.defaultRatioSaved),
      deltaPos(o.deltaPos),
      sum(o.sum),
      enteredLocalPos(o.enteredLocalPos),
      enteredPos(o.enteredPos),
      enteredRootPos(o.enteredRootPos),
      lastRot(o.lastRot),
      enteredLocalRot(o.enteredLocalRot),
      enteredRot(o.enteredRot),
      enteredRootRot(o.enteredRootRot),
      defaultLocalPosition(o.defaultLocalPosition),
      defaultLocalPositionTaken_(o.defaultLocalPositionTaken_) {}

// Signed shortest turn, for angles less than 360 apart: 350 to 10 gives -340, then 20; 10 to 350
// gives 340, then -20. A half turn comes out as 180 in both directions.
float EngRootMotion::ChangeDeltaAngle(float start, float end) {
    float d = end - start;
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return d;
}

Vector3 EngRootMotion::ChangeDeltaAngles(Vector3 start, Vector3 end) {
    return {ChangeDeltaAngle(start.x, end.x), ChangeDeltaAngle(start.y, end.y), ChangeDeltaAngle(start.z, end.z)};
}

Transform* EngRootMotion::animatorTrans() {
    if (!animatorTrans_)
        if (Animator* a = animator.get()) animatorTrans_ = Ref<Transform>(&a->transform());
    return animatorTrans_.get();
}

void EngRootMotion::takeDefaultLocalPosition() {
    if (defaultLocalPositionTaken_) return;
    if (Transform* t = animatorTrans()) {
        defaultLocalPosition = t->localPosition();
        defaultLocalPositionTaken_ = true;
    }
}

void EngRootMotion::awake() { takeDefaultLocalPosition(); }

void EngRootMotion::start() {
    // An animator set after creation still gives the position it started at.
    takeDefaultLocalPosition();
    defaultRatio = ratio;
    defaultRatioSaved = true;
}

// Until start has saved the default, ratio is left as it is.
void EngRootMotion::ResetRatio() {
    if (defaultRatioSaved) ratio = defaultRatio;
}

void EngRootMotion::Init(bool set) {
    if (Animator* a = animator.get()) a->applyRootMotion = set;
    if (!trans) trans = &transform();
    if (!set) {
        const Vector3 p = trans->position();
        trans->setPosition({p.x, p.y, 0});
        return;
    }
    ResetRatio();
    moveEnabled = true;
    deltaPos = {};
    if (Transform* t = animatorTrans()) {
        // Comes before the readings below, so that the entered values describe the default
        // position.
        t->setLocalPosition(defaultLocalPosition);
        enteredLocalPos = t->localPosition();
        enteredLocalRot = t->localEulerAngles();
        enteredPos = t->position();
        enteredRot = lastRot = t->eulerAngles();
    }
    enteredRootPos = trans->position();
    enteredRootRot = trans->eulerAngles();
    sum = {};
}

void EngRootMotion::UpdateProcess() {
    if (!isActiveAndEnabled()) return;
    Transform* t = animatorTrans();
    if (!t) return;
    // deltaPos takes out the shift the resting point had at the last update: entered at 10,
    // shifted by 2 and now at 15 gives 3.
    accumulatedDisplacement = t->position() - enteredPos - deltaPos;
    const Vector3 e = t->eulerAngles();
    accumulatedRotation = ChangeDeltaAngles(e, lastRot) - ChangeDeltaAngles(lastRot, enteredRot);
    if (setActive) {
        t->setLocalPosition(enteredLocalPos);
        // Read after the reset, so this is only how far the resting point itself has moved since
        // Init, as when a parent moves.
        deltaPos = t->position() - enteredPos;
        if (rotationEnabled) t->setLocalEulerAngles(enteredLocalRot);
        lastRot = t->eulerAngles();
    }
    sum = sum + accumulatedDisplacement;
}

} // namespace zq::RavorOzadod::Battle
