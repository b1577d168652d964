/*
 * Forwards playback requests to an instanced animator found on the object or a child, and
 * remembers the clip chosen for a key and name. Init must have found the animator before the other
 * calls have an effect; Play runs Init itself, so a play may come first. With no animator,
 * commands do nothing, and IsPlaying, length and progress read false or 0.
 */
#include "render/animation/gpu_instance_animator_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"

#include <cmath>

namespace zq::RavorOzadod::Battle {

void GPUInstanceAnimatorController::Init(const ObjectPtr&) {
    // Play calls this on each play, so a repeat must not set timeScale back to 1 or search the
    // children again.
    if (inited) return;
    inited = true;
    timeScale = 1;
    animator = Ref<EasyGPUInstancing::EasyInstancingAnimator>(
        gameObject().getComponentInChildren<EasyGPUInstancing::EasyInstancingAnimator>());
}

void GPUInstanceAnimatorController::remapReferences(const ObjectRemap& copies) { copies.apply(animator); }

bool GPUInstanceAnimatorController::IsPlaying() const {
    const auto* a = animator.get();
    return a && a->IsPlaying();
}

void GPUInstanceAnimatorController::Pause() {
    if (auto* a = animator.get()) a->Pause(true);
}

void GPUInstanceAnimatorController::Resume() {
    if (auto* a = animator.get()) a->Pause(false);
}

void GPUInstanceAnimatorController::Stop() {
    if (auto* a = animator.get()) a->Stop(false);
}

void GPUInstanceAnimatorController::Play(const std::string& animName, float animTime, bool /*loop*/, int /*layer*/,
                                         float crossFadeDuration, float playSpeed, ActionClipKey actionClipKey) {
    Init();
    auto* a = animator.get();
    if (!a) return;
    if (!a->IsPlaying()) a->Pause(false);
    curAnimName = animName;
    const auto key = std::make_pair(static_cast<int>(actionClipKey), animName);
    std::shared_ptr<EasyGPUInstancing::InstancingAnimationClip> clip;
    if (auto it = action2ClipDic.find(key); it != action2ClipDic.end()) {
        clip = it->second;
    } else {
        clip = a->TryGetAnimationByName(animName);
        // An unknown name is not stored, so a later play looks it up afresh.
        if (!clip) return;
        action2ClipDic.emplace(key, clip);
    }
    // A positive start time jumps straight in with no transition; zero or less cross-fades from
    // the current clip.
    if (animTime > 0)
        a->Play(animName, animTime, clip);
    else
        a->CrossFade(animName, crossFadeDuration, clip);
    SetPlaySpeed(playSpeed);
}

void GPUInstanceAnimatorController::SetPlaySpeed(float speed) {
    // With timeScale 0.5, an asked speed of 2 reaches the animator as 1.
    if (auto* a = animator.get()) a->setSpeed(timeScale * speed);
}

float GPUInstanceAnimatorController::GetCurrentLength() const {
    const auto* a = animator.get();
    const auto clip = a ? a->curAnimation() : nullptr;
    return clip ? clip->length : 0;
}

float GPUInstanceAnimatorController::GetCurrentAnimationProgress(float) {
    const auto* a = animator.get();
    // Whole loops are dropped: a normalized time of 2.25 reads as 0.25.
    return a ? std::fmod(a->CurrentNormalizeTime(), 1.f) : 0;
}

void GPUInstanceAnimatorController::ShowRedColor(Color c) {
    if (auto* a = animator.get()) a->setBlendColor(c);
}

void GPUInstanceAnimatorController::ResetAnim() {
    if (auto* a = animator.get()) a->ResetAnim();
}

} // namespace zq::RavorOzadod::Battle
