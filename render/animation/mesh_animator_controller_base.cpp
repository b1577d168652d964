/*
 * Plays states of an Animator by name and keeps the clip and state record of the latest play. Init
 * fills clipDic from the animator's states, Play looks the name up there before cross-fading, and
 * the length and progress calls read the record taken then. Pausing and stopping work through the
 * animator's speed, which is also what IsPlaying tests.
 */
#include "render/animation/mesh_animator_controller_base.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"

#include <cmath>

namespace zq::RavorOzadod::Battle {

void MeshAnimatorControllerBase::remapReferences(const ObjectRemap& copies) { copies.apply(controller); }

void MeshAnimatorControllerBase::Init(const ObjectPtr&) {
    if (inited) return;
    inited = true;
    timeScale = 1;
    controller = Ref<Animator>(gameObject().getComponentInChildren<Animator>());
    if (const Animator* a = controller.get())
        if (const auto& c = a->runtimeAnimatorController())
            for (const auto& l : c->layers)
                for (const auto& s : l.states) {
                    // emplace keeps the first entry, so a state name repeated in a later layer
                    // does not replace the earlier one.
                    clipDic.emplace(s.name, AnimationClip{s.clip, s.length, s.loop ? WrapMode::Loop : WrapMode::Once});
                    nameDic.emplace(s.clip, s.name);
                }
    // Runs after the tables are filled, so a variant can read them.
    onInit();
}

bool MeshAnimatorControllerBase::IsPlaying() const {
    const Animator* a = controller.get();
    return a && a->speed > 0;
}

void MeshAnimatorControllerBase::Pause() {
    if (Animator* a = controller.get()) a->speed = 0;
}

void MeshAnimatorControllerBase::Resume() {
    if (Animator* a = controller.get()) a->speed = 1;
}

void MeshAnimatorControllerBase::Stop() {
    if (Animator* a = controller.get()) a->speed = 0;
}

void MeshAnimatorControllerBase::Play(const std::string& animName, float, bool, int, float crossFadeDuration, float,
                                      ActionClipKey) {
    Init();
    auto it = clipDic.find(animName);
    Animator* a = controller.get();
    // A name the animator has no state for plays nothing.
    if (it == clipDic.end() || !a) return;
    clip = it->second;
    // Reached for known names alone, so a variant does not record a name that was turned away
    // above.
    onPlay(animName);
    a->CrossFadeInFixedTime(animName, crossFadeDuration, 0, 0);
    state = a->GetCurrentAnimatorStateInfo(0);
    speed = state.speed;
    SetPlaySpeed(speed);
}

void MeshAnimatorControllerBase::SetPlaySpeed(float s) {
    if (Animator* a = controller.get()) a->speed = timeScale * s;
}

float MeshAnimatorControllerBase::GetCurrentAnimationProgress(float) { return std::fmod(state.normalizedTime, 1.f); }


} // namespace zq::RavorOzadod::Battle
