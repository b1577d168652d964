#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"

#include <functional>
#include <string>
#include <string_view>

namespace zq {
class Animation;
class SlicedFilledImage;
} // namespace zq

namespace zq::ZqFw {

// Small additions to the engine's types that the client's classes and the
// scripts share. All static; the first argument is the object extended. A
// null object is left alone (and a lookup on one finds nothing).
class ZqEngExtension {
public:
    ZqEngExtension() = delete;

    static void SetActive(Transform* root, bool isActive);
    // root's object and its direct children only.
    static void ChangeLayer(Transform* root, int layer);
    // root's object and every descendant.
    static void ChangeLayerRecursively(Transform* root, int layer);
    // Local position (0, 0, 0), rotation identity, scale (1, 1, 1).
    static void LocalNormalize(Transform* trans);
    // The first direct child, in child order, whose name contains name anywhere.
    static Transform* GetChildByPrefixName(Transform* trans, std::string_view name);

    // The object's component of type T, added when it has none.
    template <class T>
    static T* GetComponentSafe(Transform* trans) {
        if (!trans) return nullptr;
        if (T* c = trans->gameObject().getComponent<T>()) return c;
        return &trans->gameObject().addComponent<T>();
    }
    // With an empty childName trans's component of type T, else that of the
    // child found by the path childName (null when there is no such child).
    template <class T>
    static T* GetSelfComponent(Transform* trans, std::string_view childName) {
        if (!trans) return nullptr;
        Transform* t = childName.empty() ? trans : trans->find(childName);
        return t ? t->gameObject().getComponent<T>() : nullptr;
    }

    // Plays the clip: looping when loop is true, else in the clip's own wrap
    // mode, at speed, cross-faded when mix is true. Returns the seconds until
    // one pass ends (the clip's length over the speed); 0 for a null
    // component, an unknown clip, or speed 0 (a clip that never ends its pass).
    static float PlayAnim(Animation* animation, const std::string& clip, bool loop, bool mix);
    static float PlayAnim(Animation* animation, const std::string& clip, float speed, bool loop, bool mix);
    static float CrossFade(Animation* animation, const std::string& clip, float speed, bool loop);

    static float DistanceSq(Vector3 a, Vector3 b);
    // The height difference weighted by hWeight.
    static float DistanceSq(Vector3 a, Vector3 b, float hWeight);

    // The tween runs from fromValue to its end value; with setImmediately
    // the target takes fromValue at once. Returns the same tween.
    static FloatTweenPtr FromEx(FloatTweenPtr t, float fromValue, bool setImmediately);
    static ColorTweenPtr FromEx(ColorTweenPtr t, float fromAlphaValue, bool setImmediately);

    // A tween of the image's fill amount from its current value to endValue
    // (clamped to 0..1) over duration; each step sets the fill amount, then
    // calls onValueChanged with it. The image is the tween's target. Played on
    // TweenManager::current() when there is one.
    static FloatTweenPtr DOFillAmount(SlicedFilledImage* target, float endValue, float duration,
                                      std::function<void(float)> onValueChanged = {});
};

} // namespace zq::ZqFw
