/*
 * Drives an Animator by clip name and measures how far the played clip has run. Init finds the
 * animator and indexes the attack clips; Play restarts elapsedTime, starts the cross-fade and sets
 * the speed; the progress query then adds frame time and divides by the indexed clip's duration at
 * the current speed. Root motion calls go to the object's EngRootMotion and do nothing when it has
 * none.
 */
#include "render/animation/eng_animator_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "render/animation/animator_clips.h"

#include <cmath>

namespace zq::RavorOzadod::Battle {

void EngAnimatorController::remapReferences(const ObjectRemap& copies) { copies.apply(controller); }

void EngAnimatorController::InitRootMotion(bool set) {
    if (EngRootMotion* r = rootMotion()) r->Init(set);
}

void EngAnimatorController::SetActivateRootMotionFlag(bool activated) {
    if (EngRootMotion* r = rootMotion()) r->setActive = activated;
}

void EngAnimatorController::Init(const ObjectPtr&) {
    if (inited) return;
    inited = true;
    controller = Ref<Animator>(gameObject().getComponentInChildren<Animator>());
    timeScale = 1;
    shootAngle = Animator::StringToHash("ShootAngle");
    // attackData must be set before the first Init, as later calls return early. Of two clips with
    // the same name, emplace keeps the first.
    if (attackData)
        for (const auto& c : attackData->attackList)
            if (c) clipDic.emplace(c->anim.animName, c);
}

void EngAnimatorController::SetParameter(int id, float value) {
    if (Animator* a = controller.get()) a->setFloat(id, value);
}

void EngAnimatorController::SetShootAngle(float angle) {
    if (Animator* a = controller.get()) a->SetFloat("ShootAngle", angle);
}

std::optional<std::string> EngAnimatorController::GetCurrentAnimationName() const {
    return firstClipName(controller.get());
}

bool EngAnimatorController::IsPlaying() const {
    const Animator* a = controller.get();
    return a && a->speed > 0;
}

void EngAnimatorController::Pause() {
    if (Animator* a = controller.get()) a->speed = 0;
}

void EngAnimatorController::Resume() {
    if (Animator* a = controller.get()) a->speed = 1;
}

void EngAnimatorController::Stop() {
    if (Animator* a = controller.get()) a->speed = 0;
}

void EngAnimatorController::Play(const std::string& animName, float animTime, bool, int playLayer,
                                 float crossFadeDuration, float playSpeed, ActionClipKey) {
    Init();
    elapsedTime = 0;
    playedAnimName = animName;
    Animator* a = controller.get();
    if (!a) return;
    a->CrossFadeInFixedTime(animName, crossFadeDuration, playLayer, animTime);
    // GetCurrentLength reads this record, not the live animator.
    state = a->GetCurrentAnimatorStateInfo(playLayer);
    speed = playSpeed;
    SetPlaySpeed(playSpeed);
}

void EngAnimatorController::SetPlaySpeed(float s) {
    if (Animator* a = controller.get()) a->speed = timeScale * s;
}

float EngAnimatorController::GetCurrentAnimationProgress(float) {
    if (playedAnimName.empty()) return 0;
    // Each call adds a frame's time, so a second call in the same frame would count it twice.
    if (Engine* e = Engine::tryCurrent()) elapsedTime += e->time().deltaTime();
    const Animator* a = controller.get();
    auto it = clipDic.find(playedAnimName);
    if (!a || it == clipDic.end()) return 0;
    // Speed 0 makes this infinite, or NaN when the duration is 0 too, and both are rejected below.
    const float d = it->second->anim.duration / a->speed;
    // A clip without duration, or a stopped animator, has no progress.
    if (!(d > 0) || !std::isfinite(d)) return 0;
    const float p = elapsedTime / d;
    // A 2 second clip at speed 2 has d = 1: 1.25 seconds elapsed gives 0.25, while exactly 1 gives
    // 1, not 0.
    return elapsedTime <= d ? p : p - std::floor(p);
}

} // namespace zq::RavorOzadod::Battle
