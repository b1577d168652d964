/*
 * Plays clips by name on a legacy Animation component. Init fills the clip tables; Play checks the
 * name against them, starts the cross-fade and stores the name in state, through which the other
 * operations find the playing state. Until state is set, pausing, resuming and speed changes do
 * nothing, and length and progress are 0.
 */
#include "render/animation/animation_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"

#include <cmath>

namespace zq::RavorOzadod::Battle {

void AnimationController::remapReferences(const ObjectRemap& copies) { copies.apply(controller); }

void AnimationController::Init(const ObjectPtr&) {
    if (inited) return;
    // Set before the lookup, so if no component is found, one added later is not picked up by
    // another Init.
    inited = true;
    controller = Ref<Animation>(gameObject().getComponentInChildren<Animation>());
    timeScale = 1;
    if (Animation* a = controller.get())
        for (const AnimationState& s : a->states()) {
            clipDic[s.clip.name] = s.clip;
            nameDic[s.clip.name] = s.clip.name;
        }
}

AnimationState* AnimationController::currentState() const {
    Animation* a = controller.get();
    return a && state ? a->GetState(*state) : nullptr;
}

// No current state gives an empty string, while a state whose clip is not in the table gives no
// value.
std::optional<std::string> AnimationController::GetCurrentAnimationName() const {
    const AnimationState* s = currentState();
    if (!s) return std::string();
    auto it = nameDic.find(s->clip.name);
    return it == nameDic.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool AnimationController::IsPlaying() const {
    const AnimationState* s = currentState();
    return s && s->speed > 0;
}

void AnimationController::Pause() {
    if (AnimationState* s = currentState()) s->setNormalizedSpeed(0);
}

void AnimationController::Resume() {
    if (AnimationState* s = currentState()) s->speed = speed;
}

void AnimationController::Stop() {
    if (AnimationState* s = currentState()) s->speed = 0;
}

void AnimationController::Play(const std::string& animName, float, bool, int, float crossFadeDuration, float,
                               ActionClipKey) {
    // Play may run before the engine has started this component.
    Init();
    Animation* a = controller.get();
    auto it = clipDic.find(animName);
    // A name the component has no clip for plays nothing.
    if (!a || it == clipDic.end()) return;
    clip = it->second;
    a->CrossFade(animName, crossFadeDuration);
    state = animName;
    if (AnimationState* s = currentState()) {
        speed = s->speed;
        SetPlaySpeed(speed);
    }
}

void AnimationController::SetPlaySpeed(float s) {
    if (AnimationState* st = currentState()) st->speed = timeScale * s;
}

float AnimationController::GetCurrentLength() const {
    const AnimationState* s = currentState();
    return s ? s->length() : 0;
}

// A state at normalized time 2.25 reads 0.25, and one at exactly 1 reads 0.
float AnimationController::GetCurrentAnimationProgress(float) {
    const AnimationState* s = currentState();
    return s ? std::fmod(s->normalizedTime(), 1.f) : 0;
}

} // namespace zq::RavorOzadod::Battle
