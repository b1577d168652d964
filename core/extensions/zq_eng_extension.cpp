/*
 * Implements the static helpers that act on transforms, animations and tweens. Each one that takes
 * a pointer checks it first and returns quietly when it is null. The short animation overloads all
 * end in the PlayAnim that takes a speed, and the plain distance ends in the weighted one, so a
 * change there reaches every variant. The tween helpers return the tween they were given or made,
 * so calls can be chained.
 */
#include "core/extensions/zq_eng_extension.h"

#include "platform/engine/ref.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/sliced_filled_image.h"

#include <algorithm>
#include <cmath>

namespace zq::ZqFw {

void ZqEngExtension::SetActive(Transform* root, bool isActive) {
    if (root) root->gameObject().setActive(isActive);
}

void ZqEngExtension::ChangeLayer(Transform* root, int layer) {
    if (!root) return;
    root->gameObject().setLayer(layer);
    for (std::size_t i = 0; i < root->childCount(); ++i) root->getChild(i).gameObject().setLayer(layer);
}

void ZqEngExtension::ChangeLayerRecursively(Transform* root, int layer) {
    if (!root) return;
    root->gameObject().setLayer(layer);
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        Transform& child = root->getChild(i);
        // A child with children gets its own layer at the start of the recursive call; the else
        // branch only spares a leaf that call.
        if (child.childCount() > 0) ChangeLayerRecursively(&child, layer);
        else child.gameObject().setLayer(layer);
    }
}

void ZqEngExtension::LocalNormalize(Transform* trans) {
    if (!trans) return;
    trans->setLocalPosition({0, 0, 0});
    trans->setLocalRotation(Quaternion::identity());
    trans->setLocalScale({1, 1, 1});
}

Transform* ZqEngExtension::GetChildByPrefixName(Transform* trans, std::string_view name) {
    if (!trans) return nullptr;
    for (std::size_t i = 0; i < trans->childCount(); ++i) {
        Transform& child = trans->getChild(i);
        // A match at any position counts, not just at the start, and an empty name matches the
        // first child.
        if (child.gameObject().name().find(name) != std::string::npos) return &child;
    }
    return nullptr;
}

float ZqEngExtension::PlayAnim(Animation* animation, const std::string& clip, bool loop, bool mix) {
    return PlayAnim(animation, clip, 1.0f, loop, mix);
}

float ZqEngExtension::PlayAnim(Animation* animation, const std::string& clip, float speed, bool loop,
                               bool mix) {
    if (!animation) return 0;
    AnimationState* state = animation->GetState(clip);
    if (!state) return 0;
    // Both cases assign, so a Loop set by an earlier call does not linger when the clip is next
    // played with loop false.
    state->wrapMode = loop ? WrapMode::Loop : state->clip.wrapMode;
    state->speed = speed;
    if (mix) animation->CrossFade(clip);
    else animation->Play(clip);
    // A clip played backwards ends its pass as fast as forwards; one at
    // speed 0 never does, which reads as no time rather than infinity.
    if (speed == 0 || !std::isfinite(speed)) return 0;
    // A 3 s clip at speed -2 gives 3 / 2 = 1.5 s.
    return state->clip.length / std::fabs(speed);
}

float ZqEngExtension::CrossFade(Animation* animation, const std::string& clip, float speed, bool loop) {
    return PlayAnim(animation, clip, speed, loop, true);
}

float ZqEngExtension::DistanceSq(Vector3 a, Vector3 b) { return DistanceSq(a, b, 1.0f); }

float ZqEngExtension::DistanceSq(Vector3 a, Vector3 b, float hWeight) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The weight applies after squaring: differences of (1, 2, 3) with hWeight 0.5 give 1 + 2 + 9
    // = 12, and hWeight 0 leaves only the horizontal part.
    return dx * dx + hWeight * dy * dy + dz * dz;
}

FloatTweenPtr ZqEngExtension::FromEx(FloatTweenPtr t, float fromValue, bool setImmediately) {
    if (t) t->From(fromValue, setImmediately);
    return t;
}

ColorTweenPtr ZqEngExtension::FromEx(ColorTweenPtr t, float fromAlphaValue, bool setImmediately) {
    if (t) t->FromAlpha(fromAlphaValue, setImmediately);
    return t;
}

FloatTweenPtr ZqEngExtension::DOFillAmount(SlicedFilledImage* target, float endValue, float duration,
                                           std::function<void(float)> onValueChanged) {
    if (!target) return nullptr;
    endValue = std::clamp(endValue, 0.0f, 1.0f);
    // The setter captures a Ref and not the raw pointer because the tween may outlive the image.
    Ref<SlicedFilledImage> ref(*target);
    // The start value is read here, when the tween is made, so later changes to fillAmount do not
    // move it.
    auto t = std::make_shared<FloatTween>(target->fillAmount, endValue, duration,
                                          [ref, cb = std::move(onValueChanged)](float v) {
                                              SlicedFilledImage* img = ref.get();
                                              if (!img) return; // the image is gone: the tween has no effect
                                              img->fillAmount = v;
                                              if (cb) cb(v);
                                          });
    t->SetTarget(target);
    // Without a current manager the tween is still returned, but nothing has played it yet.
    if (TweenManager* tm = TweenManager::current()) tm->Play(t);
    return t;
}

} // namespace zq::ZqFw
