/*
 * Ties an engine component to one live instance in a renderer group. Enabling or starting takes an
 * item from a group of the asset and registers with the manager; disabling or destroying gives it
 * back and unregisters. Playback calls go straight to the item, while pause, speed and blend
 * colour are also kept on the animator. With no item, a requested clip name waits in
 * animationCached until OnRegister plays it. After that OnUpdate follows the transform and reports
 * finished clips, and lateUpdate poses the attachments from the current frame.
 */
#include "render/instancing/easy_instancing_animator_base.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "render/instancing/easy_instancing_animator_bm.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/matrix_pose.h"
#include "render/instancing/renderer_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace zq::EasyGPUInstancing {

namespace {

constexpr float kEpsilon = 1.401298464e-45f;

// The tolerance is a millionth of the larger magnitude: 2 and 1.999999 differ by about 0.000001,
// below 0.000002, so they match. The kEpsilon floor matters when both are 0, where a purely
// relative tolerance would be 0 and the strict comparison would fail.
bool approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}

const char* boolText(bool b) { return b ? "True" : "False"; }

} // namespace

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::awake() {
    if (!manualUpdateLocomotion) SyncLocomotionFromTransform();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::start() {
    InitRenderer();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::onEnable() {
    InitRenderer();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::onDisable() {
    ReleaseRenderer();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::onDestroy() {
    ReleaseRenderer();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::InitRenderer() {
    // Both start and onEnable come here, so a live item must end the call; otherwise a second one
    // would be created and the first never returned.
    if (rendererGroupItem) return;
    RendererManager* manager = RendererManager::Instance();
    // Each early exit leaves the item null, so a later onEnable tries again.
    if (!manager || !rendererAsset) return;
    auto group = rendererAsset->template GetUnfullGroup<G>();
    if (!group) {
        EngineLog::instance().error("Init " + gameObject().name() + " failed, renderer group is null");
        return;
    }
    rendererGroupItem = group->CreateItem(locomotion);
    if (!rendererGroupItem) {
        EngineLog::instance().error("Init " + gameObject().name() + " failed, renderer group item is null");
        return;
    }
    if (!manualUpdateLocomotion) SyncLocomotionFromTransform();
    // A new item knows nothing of settings made while there was none, so pause and speed are
    // copied from the animator.
    rendererGroupItem->isPause = isPause;
    rendererGroupItem->speed = animSpeed;
    rendererGroupItem->currentAnimTimer = 0;
    // Unlike the sync above, this runs in manual mode too.
    locomotion->MergeFromTransform(*SelfTran());
    // Registration comes after the item is set: OnRegister calls Play, which needs a live item to
    // start the clip.
    manager->RegisterUpdater(this);
    // The item gets just a flag; the callback stays in the animator and OnUpdate calls it. This
    // covers a callback set before the item existed.
    if (onAnimationFinished && rendererGroupItem) rendererGroupItem->onAnimationClipFinished = true;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::ReleaseRenderer() {
    // onDisable and onDestroy can both arrive for one item; the null check makes sure it is
    // returned once.
    if (!rendererGroupItem) return;
    rendererGroupItem->Return();
    // Cleared before unregistering, so NeedUpdate already answers false and nothing reaches the
    // returned item through this animator.
    rendererGroupItem = nullptr;
    if (RendererManager* m = RendererManager::TryInstance()) m->UnregisterUpdater(this);
}

// A name requested while there was no item wins over the default clip, and is used once. Needs a
// live item: without one, Play would store the name in animationCached again and the reset below
// would drop it.
template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::OnRegister() {
    if (animationCached) {
        // A copy, so that Play's argument does not refer into the optional that Play itself may
        // assign.
        const std::string name = *animationCached;
        Play(name, 0, nullptr);
        animationCached.reset();
    } else if (const std::string d = defaultClip(); !d.empty()) {
        Play(d, 0, nullptr);
    }
    if (!manualUpdateLocomotion) SyncLocomotionFromTransform();
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::setOnAnimationFinished(FinishedCallback cb) {
    onAnimationFinished = std::move(cb);
    if (onAnimationFinished && rendererGroupItem) rendererGroupItem->onAnimationClipFinished = true;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::setOnCullingStateChanged(std::function<void(bool)> cb) {
    if (rendererGroupItem) rendererGroupItem->onCullingStateChanged = std::move(cb);
}

template <class G, class I>
bool EasyInstancingAnimatorBase<G, I>::NeedUpdate() const {
    // No item means nothing to update. Otherwise one reason is enough: sub-renderers, a finished
    // clip with a callback waiting for it, or a transform to follow.
    if (!rendererGroupItem) return false;
    return subRendererCount > 0 || (onAnimationFinished && rendererGroupItem->animationChanged) ||
           !manualUpdateLocomotion;
}

template <class G, class I>
std::string EasyInstancingAnimatorBase<G, I>::defaultClip() const {
    // Empty stands for no default clip; OnRegister then plays nothing.
    if (!rendererAsset || !rendererAsset->DefaultClip()) return "";
    return rendererAsset->DefaultClip()->name;
}

// Without an item just the name is kept, and a later request replaces it. The start time and the
// clip argument are dropped, so OnRegister starts the clip from 0.
template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::Play(const std::string& stateName, float normalizedTime,
                                            std::shared_ptr<InstancingAnimationClip> anim) {
    if (rendererGroupItem)
        rendererGroupItem->Play(stateName, normalizedTime, std::move(anim));
    else
        animationCached = stateName;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::CrossFade(const std::string& stateName, float t,
                                                 std::shared_ptr<InstancingAnimationClip> anim) {
    // With no item there is nothing to fade from, so the request becomes a plain Play at
    // registration.
    if (rendererGroupItem)
        rendererGroupItem->CrossFade(stateName, t, std::move(anim));
    else
        animationCached = stateName;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::SetTrigger(const std::string& stateName) {
    // An empty name must not reach the cache: OnRegister tests whether a name is present, not
    // whether it is empty, and would skip the default clip.
    if (stateName.empty()) return;
    if (rendererGroupItem)
        rendererGroupItem->SetTrigger(stateName);
    else
        animationCached = stateName;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::Pause(bool pause) {
    isPause = pause;
    if (rendererGroupItem) rendererGroupItem->isPause = pause;
}

// Rewinds to 0 and sets the pause state as given: Stop(true) holds at the start, Stop(false) runs
// on from there.
template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::Stop(bool pause) {
    Pause(pause);
    if (rendererGroupItem) rendererGroupItem->currentAnimTimer = 0;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::setSpeed(float speed) {
    animSpeed = speed;
    if (rendererGroupItem) rendererGroupItem->speed = speed;
}

template <class G, class I>
const std::vector<std::shared_ptr<InstancingAnimationClip>>* EasyInstancingAnimatorBase<G, I>::animationInfos()
    const {
    // Points into the asset's own list rather than a copy, so it must not outlive the asset.
    return rendererAsset && rendererAsset->animationList ? &*rendererAsset->animationList : nullptr;
}

template <class G, class I>
std::shared_ptr<InstancingAnimationClip> EasyInstancingAnimatorBase<G, I>::curAnimation() const {
    return rendererGroupItem ? rendererGroupItem->currentAnimInfo : nullptr;
}

// During a transition the position is that of the incoming clip, whereas curAnimation and
// CurrentAnimName still read the current one.
template <class G, class I>
float EasyInstancingAnimatorBase<G, I>::CurrentNormalizeTime() const {
    if (!rendererGroupItem) return 0;
    const auto& clip = rendererGroupItem->animationStatus == AnimationStatus::Transition
                           ? rendererGroupItem->nextAnimInfo
                           : rendererGroupItem->currentAnimInfo;
    if (!clip) return 0;
    const float t = rendererGroupItem->currentAnimTimer, length = clip->length;
    // A clip without length is at its end.
    if (!(length > 0) || approximately(t, length)) return 1;
    // Wraps looping time into 0 to 1: with length 2, a timer of 5 leaves 1 and gives 0.5. A timer
    // of 2 was caught above and gives 1, but 4 wraps to 0.
    return std::fmod(t, length) / length;
}

template <class G, class I>
std::optional<std::string> EasyInstancingAnimatorBase<G, I>::CurrentAnimName() const {
    if (!rendererGroupItem || !rendererGroupItem->currentAnimInfo) return std::nullopt;
    return rendererGroupItem->currentAnimInfo->name;
}

template <class G, class I>
int EasyInstancingAnimatorBase<G, I>::ClipCount() const {
    return rendererAsset ? rendererAsset->AnimationCount() : 0;
}

template <class G, class I>
bool EasyInstancingAnimatorBase<G, I>::IsCulled() const {
    // An animator without an instance counts as culled.
    return rendererGroupItem ? rendererGroupItem->isCulled : true;
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::OnUpdate(float /*timeElapsed*/) {
    if (!rendererGroupItem) return;
    if (!manualUpdateLocomotion && SelfTran()->hasChanged()) SyncLocomotionFromTransform();
    if (rendererGroupItem->animationChanged && onAnimationFinished) {
        // The callback may release this animator's instance: take the name first.
        const std::string name = rendererGroupItem->finishedAnimationClipName;
        // Cleared before the call, so each finish is reported once and a flag raised during the
        // callback is not wiped afterwards.
        rendererGroupItem->animationChanged = false;
        // Called through a copy because the callback may set another one, which would destroy the
        // function while it runs.
        const FinishedCallback cb = onAnimationFinished;
        cb(name);
    }
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::setBlendColor(Color c) {
    blendColor = c;
    if (rendererGroupItem) rendererGroupItem->blendColor = c;
}

template <class G, class I>
std::shared_ptr<InstancingAnimationClip> EasyInstancingAnimatorBase<G, I>::TryGetAnimationByName(
    const std::string& stateName) {
    if (!rendererGroupItem) {
        EngineLog::instance().error("rendererGroupItem == null" + stateName);
        return nullptr;
    }
    if (!rendererGroupItem->group) {
        EngineLog::instance().error("rendererGroupItem.group == null" + stateName);
        return nullptr;
    }
    return rendererGroupItem->group->TryGetAnimationByName(stateName);
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::ResetAnim() {
    if (rendererGroupItem) rendererGroupItem->ResetAnim();
    currentAnimName.reset();
    // Goes through setSpeed so that the animator's stored speed returns to 1 as well, and the next
    // item starts with it.
    setSpeed(1);
}

template <class G, class I>
void EasyInstancingAnimatorBase<G, I>::lateUpdate() {
    if (attachedRenderers.empty()) return;
    for (RendererAttached& a : attachedRenderers) {
        // With no item or clip the last matrix is kept, so the attachment holds its previous pose.
        if (rendererGroupItem && rendererGroupItem->currentAnimInfo)
            a.lastMatrix =
                rendererGroupItem->currentAnimInfo->GetMatrixListByTag(a.attachedTag, rendererGroupItem->currentAnimFrame);
        Transform* t = a.transform.get();
        // The attached object may be gone; its entry stays in the list and is passed over.
        if (!t) continue;
        const MatrixPose pose = MatrixPose::of(a.lastMatrix);
        // The baked matrices are relative to the character's root, so these local values fit an
        // attachment placed directly under it.
        t->setLocalPosition(pose.position);
        t->setLocalRotation(pose.rotation);
        t->setLocalScale(pose.scale);
    }
}

template <class G, class I>
std::string EasyInstancingAnimatorBase<G, I>::Description() {
    std::ostringstream s;
    // The controllers that could name a parent animation live above this library.
    s << "Parnet is null\n";
    s << "====Easy instancing renderer detial====\n";
    s << "Gameobject name : " << gameObject().name() << "\n";
    s << "Culling type : " << (cullingType == AnimationCullingType::CullCompletely ? "CullCompletely" : "AlwaysAnimate")
      << "\n";
    s << "Manual update locomotion : " << boolText(manualUpdateLocomotion) << "\n";
    const Vector3 p = SelfTran()->position();
    s << "World Position : (" << p.x << ", " << p.y << ", " << p.z << ")\n";
    s << "\n----Animation Info----\n";
    const std::string d = defaultClip();
    s << "Default Clip Name : " << (d.empty() ? "NONE" : d) << "\n";
    s << "Clip count : " << ClipCount() << "\n";
    const auto cur = CurrentAnimName();
    s << "Current Clip : " << (cur ? *cur : "NONE") << "\n";
    s << "Play automatically : " << boolText(playAutomatically) << "\n";
    char speed[32];
    // One decimal, so 1 shows as 1.0; snprintf cuts a longer number to the 31 characters that fit.
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(animSpeed));
    s << "Anim speed : " << speed << "\n";
    s << "Is pause : " << boolText(isPause) << "\n";
    s << "Is playing : " << boolText(IsPlaying()) << "\n";
    s << "Default Clip Name:" << (d.empty() ? "NONE" : d) << "\n";
    s << "Animation Cached : " << (animationCached ? *animationCached : "") << "\n";
    s << "Need Update : " << boolText(NeedUpdate()) << "\n";
    s << "\n----Renderer Info----\n";
    s << "Asset : " << (rendererAsset ? rendererAsset->assetName : "NONE") << "\n";
    s << "Group item : " << (rendererGroupItem ? "" : "Not Ready") << "\n";
    s << (rendererGroupItem ? rendererGroupItem->Description() : "Group item is null...") << "\n";
    s << "Locomotion:\n" << (locomotion ? locomotion->Description() : "loclmotion is null....") << "\n";
    return s.str();
}

// The member bodies are in this source file, so every group and item pair in use must be
// instantiated here; a new pair without its line fails to link.
template class EasyInstancingAnimatorBase<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition>;
template class EasyInstancingAnimatorBase<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix>;

} // namespace zq::EasyGPUInstancing
