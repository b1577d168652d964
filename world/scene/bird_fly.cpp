/*
 * Moves a bird along cubic curves and switches between its idle and fly clips. Rested time in
 * curTime triggers flyAway, and the countdown in mDelayTime triggers flyBack; both only lay out
 * the curve's points and zero mTime. While mTime is below 1, update walks that curve. mTime starts
 * at 2, so a new bird rests until its first departure.
 */
#include "world/scene/bird_fly.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"

#include <cmath>

namespace zq {

namespace {
// The four weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. A t of 0 gives
// p0 and a t of 1 gives p3.
Vector3 bezier(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}
} // namespace

void BirdFly::awake() {
    animator_ = Ref<Animator>(gameObject().getComponent<Animator>());
    if (!animator_.get())
        EngineLog::instance().error("BirdFly on " + name() + ": no animator, the bird stays put");
}

void BirdFly::onEnable() {
    Animator* animator = animator_.get();
    if (!animator) return;
    animator->Play("idle", 0, Engine::current().random().range(0.0f, 1.0f));
    if (initStartPos == Vector3{}) initStartPos = transform().position();
}

void BirdFly::flyAway() {
    Random& random = Engine::current().random();
    mTime = 0;
    mStartPos = transform().position();
    const float a = static_cast<float>(random.range(0, 360));
    mEndPos = mStartPos + Vector3{length * std::sin(a), height, length * std::cos(a)};
    const float r = random.range(0.0f, 1.0f);
    // With length and height 20 and a of 0, the end lies 20 up and 20 along z. mP1 is then 7.8
    // along z at the starting height, so the bird leaves level, and mP2 is 14 along z at a random
    // part of the climb.
    mP1 = {mStartPos.x + (mEndPos.x - mStartPos.x) * 0.39f, mStartPos.y,
           mStartPos.z + (mEndPos.z - mStartPos.z) * 0.39f};
    mP2 = {mStartPos.x + (mEndPos.x - mStartPos.x) * 0.7f, mStartPos.y + (mEndPos.y - mStartPos.y) * r,
           mStartPos.z + (mEndPos.z - mStartPos.z) * 0.7f};
}

void BirdFly::flyBack() {
    mTime = 0;
    // Starts from wherever the bird is now, so a return that begins before the flight out has
    // ended bends away in mid-air.
    mStartPos = transform().position();
    mEndPos = initStartPos;
    const float r = Engine::current().random().range(0.0f, 1.0f);
    // The heights are the reverse of flyAway's: mP1 gets the random one and mP2 that of home, so
    // the bird comes in level.
    mP1 = {mStartPos.x + (mEndPos.x - mStartPos.x) * 0.39f, mStartPos.y + (mEndPos.y - mStartPos.y) * r,
           mStartPos.z + (mEndPos.z - mStartPos.z) * 0.39f};
    mP2 = {mStartPos.x + (mEndPos.x - mStartPos.x) * 0.7f, mEndPos.y,
           mStartPos.z + (mEndPos.z - mStartPos.z) * 0.7f};
}

void BirdFly::update() {
    Animator* animator = animator_.get();
    if (!animator) return;
    const float dt = Engine::current().time().deltaTime();
    curTime += dt;
    // A flight holds curTime at 0 (see below), so TimeRemaining counts rest only.
    if (curTime >= TimeRemaining) {
        curTime = 0;
        if (!isFlyAway) {
            flyAway();
            animator->CrossFade("fly", 0.03f);
            isFlyAway = true;
            mDelayTime = WaitTimeFlyBack;
        }
    } else {
        // This countdown also runs during the flight out: at Speed 0.4 that flight takes about 2.5
        // seconds, which leaves about 2.5 of the default 5 for resting away.
        mDelayTime -= dt;
        if (mDelayTime < 0 && isFlyAway) {
            flyBack();
            animator->CrossFade("fly", 0.15f);
            isFlyAway = false;
            curTime = 0;
        }
    }
    if (mTime < 1) {
        curTime = 0;
        mTime += dt * Speed;
        const Vector3 p = bezier(mTime, mStartPos, mP1, mP2, mEndPos);
        // Taken before the position changes, so that it points along this frame's step. A step of
        // almost no length has no direction and leaves the rotation as it is.
        const Vector3 along = p - transform().position();
        if (along.magnitude() > 1e-6f) transform().setRotation(lookRotation(along));
        transform().setPosition(p);
        if (mTime >= 1) animator->CrossFade("idle", 0.1f);
    }
}

} // namespace zq
