/*
 * Runs the animation state of one instance: Play, CrossFade and SetTrigger choose clips, and each
 * step turns elapsed time into positions within them. A variant's UpdateAnimation calls beginStep,
 * computes its shader values from the filled Step, then calls endStep, which may drop or promote
 * the clips. Elapsed time comes from mainTimer, which this code only reads. In a transition
 * currentAnimTimer counts from the start of the blend; otherwise it is the time in the current
 * clip.
 */
#include "render/instancing/renderer_group_item.h"

#include "render/instancing/clip_time.h"
#include "render/instancing/renderer_asset.h"
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"
#include "render/instancing/renderer_group_item_animated_vertex_position.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zq::EasyGPUInstancing {

using namespace clip_time;

namespace {

const char* boolText(bool b) { return b ? "True" : "False"; }

} // namespace

const char* animationStatusName(AnimationStatus s) { return s == AnimationStatus::Transition ? "Transition" : "Normal"; }

// Drops both clips, after which beginStep returns false until a new one is set. mainTimer and
// lastUpdateAnimTime keep their values, so the clock runs on unbroken.
template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::ResetAnim() {
    animationStatus = AnimationStatus::Normal;
    finishedAnimationClipName.clear();
    currentAnimTimer = 0;
    isPause = false;
    currentAnimInfo = nullptr;
    nextAnimInfo = nullptr;
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::setCullingIdx(int idx) {
    if (idx == cullingIdx) return;
    cullingIdx = idx;
    // A moved item answers to another bounding sphere, so its locomotion data is marked for
    // culling again; an unchanged index leaves the mark alone.
    if (locomotionData) locomotionData->cullingIsDirty = true;
}

template <class TGroup, class TItem>
RendererAsset* RendererGroupItem<TGroup, TItem>::rendererAsset() const {
    return group ? group->rendererAsset : nullptr;
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::Return() {
    // The group holds items by shared_ptr and may drop the last one here, so no member is touched
    // after the call.
    if (group) group->RemoveItem(static_cast<TItem*>(this));
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::SwitchAnimation(std::shared_ptr<InstancingAnimationClip> clip,
                                                       float normalizedTime) {
    // Read before the move below empties clip. Starting a 2 s clip at 0.5 sets the timer to 1 s; a
    // null clip gives 0.
    const float length = clip ? clip->length : 0;
    currentAnimInfo = std::move(clip);
    animationStatus = AnimationStatus::Normal;
    currentAnimTimer = length * normalizedTime;
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::Play(const std::string& stateName, float normalizedTime,
                                            std::shared_ptr<InstancingAnimationClip> anim) {
    // A clip passed in wins over the name; if neither yields one, the current animation goes on
    // untouched.
    if (!anim && group) anim = group->TryGetAnimationByName(stateName);
    if (!anim) return;
    SwitchAnimation(std::move(anim), normalizedTime);
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::CrossFade(const std::string& stateName, float t,
                                                 std::shared_ptr<InstancingAnimationClip> anim) {
    std::shared_ptr<InstancingAnimationClip> clip = anim;
    if (!clip && group) clip = group->TryGetAnimationByName(stateName);
    if (!clip) return;
    if (currentAnimInfo) {
        if (anim && anim == currentAnimInfo) {
            animationStatus = AnimationStatus::Normal;
            return;
        }
        if (t > kEpsilon) {
            if (nextAnimInfo == clip) return;
            t = std::min(t, 1.f);
            nextAnimInfo = clip;
            animationStatus = AnimationStatus::Transition;
            // The outgoing clip's position is kept aside because the timer restarts at 0 for the
            // blend; beginStep adds the two to go on sampling that clip.
            transitionStartTime = currentAnimTimer;
            currentAnimTimer = 0;
            // The fade lasts a share of the incoming clip: 0.25 of 2 s gives 0.49 s. If this comes
            // out at zero or less, beginStep uses the clip's own transition time.
            manualTransitionTimer = t * clip->length - 0.01f;
            return;
        }
    }
    SwitchAnimation(std::move(clip), 0);
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::SetTrigger(const std::string& stateName) {
    std::shared_ptr<InstancingAnimationClip> clip = group ? group->TryGetAnimationByName(stateName) : nullptr;
    if (!clip) return;
    if (currentAnimInfo) {
        if (clip == currentAnimInfo) return;
        if (clip->transition >= kEpsilon) {
            nextAnimInfo = clip;
            currentAnimTimer = 0;
            transitionStartTime = 0;
            animationStatus = AnimationStatus::Transition;
            manualTransitionTimer = clip->transition - 0.01f;
            return;
        }
    }
    SwitchAnimation(std::move(clip), 0);
}

template <class TGroup, class TItem>
bool RendererGroupItem<TGroup, TItem>::beginStep(Step& s) {
    const float delta = mainTimer - lastUpdateAnimTime;
    // Updated even with no clip set, so a clip started later does not jump ahead by the idle time.
    lastUpdateAnimTime = mainTimer;
    if (!currentAnimInfo) return false;
    s.current = currentAnimInfo.get();
    const float t = currentAnimTimer + delta;
    if (animationStatus != AnimationStatus::Transition || !nextAnimInfo) {
        s.normal = true;
        s.t = t;
        s.finished = t >= s.current->length;
        return true;
    }
    s.normal = false;
    s.next = nextAnimInfo.get();
    const float T = manualTransitionTimer > kEpsilon ? manualTransitionTimer : s.next->transition;
    // Capped so the blend factor cannot pass 1: with T = 0.49, t = 0.245 gives 0.5, while t = 0.6
    // gives 1 and finishes the transition.
    const float tau = std::min(t, T);
    currentAnimTimer = tau;
    s.a = place(tau + transitionStartTime, s.current->length, s.current->isLoop);
    s.b = place(tau, s.next->length, s.next->isLoop);
    // A transition without duration is over at once, fully blended.
    s.finished = T <= kEpsilon || tau >= T;
    uv_lerp = T <= kEpsilon ? 1.f : tau / T;
    return true;
}

template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::reportFinished(const InstancingAnimationClip& c) {
    if (!onAnimationClipFinished) return;
    animationChanged = true;
    finishedAnimationClipName = c.name;
}

// Must come after the variant has read its clips: Step holds raw pointers, and letting go of a
// shared_ptr here may destroy what they point to.
template <class TGroup, class TItem>
void RendererGroupItem<TGroup, TItem>::endStep(const Step& s) {
    if (!s.finished) return;
    if (s.normal) {
        reportFinished(*s.current);
        // With no current clip the next beginStep returns false, so the instance stays on the
        // values of its last step.
        if (!s.current->isLoop) currentAnimInfo = nullptr;
        return;
    }
    reportFinished(*s.current);
    // currentAnimTimer is not reset: the incoming clip was sampled at that time during the blend
    // and plays on from there.
    currentAnimInfo = std::move(nextAnimInfo);
    nextAnimInfo = nullptr;
    animationStatus = AnimationStatus::Normal;
    transitionStartTime = 0;
    manualTransitionTimer = -1;
}

template <class TGroup, class TItem>
std::string RendererGroupItem<TGroup, TItem>::Description() const {
    std::string out;
    out += std::string("Group type : ") + TGroup::kTypeName + "\n";
    out += std::string("Is valid : ") + boolText(isValid) + "\n";
    out += "Culling index : " + std::to_string(cullingIdx) + "\n";
    out += std::string("Is culled : ") + boolText(isCulled) + "\n";
    out += std::string("Animation state : ") + animationStatusName(animationStatus) + "\n";
    out += "Cur state : " + (currentAnimInfo ? currentAnimInfo->name : std::string("NULL")) + "\n";
    out += "Next state : " + (nextAnimInfo ? nextAnimInfo->name : std::string("NULL")) + "\n";
    out += "Current frame : " + std::to_string(currentAnimFrame) + "\n";
    if (currentAnimInfo) {
        out += std::string("Is loop:") + boolText(currentAnimInfo->isLoop);
        out += "TotalFrame:" + std::to_string(currentAnimInfo->totalFrame);
        out += "CurrentFrame:" + std::to_string(currentAnimFrame);
        char timer[64];
        std::snprintf(timer, sizeof timer, "Timer:%.2f/%.2f", static_cast<double>(currentAnimTimer),
                      static_cast<double>(currentAnimInfo->length));
        out += timer;
    }
    return out;
}

// The member bodies live in this source file, so each variant has to be instantiated here for
// other sources to link against them.
template class RendererGroupItem<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition>;
template class RendererGroupItem<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix>;

} // namespace zq::EasyGPUInstancing
