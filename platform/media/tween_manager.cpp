/*
 * Builds tweens that read and write one property of a component, holds the list of those playing,
 * and advances them once per tween phase. The factories for component properties wrap a getter, a
 * setter and an interpolation through targetTween and pass the result to Play; DOFloat and DOTo
 * only build a tween, which the caller must play or place in a sequence. Passes that can run
 * callbacks walk a copy of the list, since a callback may start or kill tweens, and finished ones
 * are erased from the live list afterwards.
 */
#include "platform/media/tween_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pose.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace zq {

namespace {
// Stands in for the add function where none is given: targetTween then compiles out the relative
// branch, so SetRelative has no effect on rotations, colours and paths.
struct NoRelative {};

// A tween of one property of a component: the start value is read at the
// first sample, and a relative tween's end value is worked out then.
template <class T, class V, class Get, class Set, class Lerp, class Add = NoRelative>
TweenPtr targetTween(T& target, V to, float duration, Get get, Set set, Lerp lerp, Add add = {}) {
    // Lives on the heap because the setter captures by value and cannot change its own copies;
    // every copy of the setter shares this one. The owner is a plain pointer, as a TweenPtr would
    // make the tween own itself through its setter and never be freed.
    struct State {
        std::optional<V> from;
        V to;
        const Tween* owner = nullptr;
    };
    Ref<T> ref(target);
    auto st = std::make_shared<State>();
    st->to = to;
    auto tween = std::make_shared<Tween>(duration, [=](float f) {
        T* t = ref.get();
        if (!t) return;
        // The start is read once and kept, so later loops begin from this first reading and not
        // from wherever the target has got to.
        if (!st->from) {
            st->from = get(*t);
            // The captured `to` is still the value first given. With a start of 3 and a given 5, a
            // relative tween ends at 8, any other at 5. SetRelative must therefore be called
            // before the first sample.
            if constexpr (!std::is_same_v<Add, NoRelative>)
                if (st->owner && st->owner->isRelative()) st->to = add(*st->from, to);
        }
        set(*t, lerp(*st->from, st->to, f));
    });
    // The setter belongs to the tween, so the tween outlives every call to it.
    st->owner = tween.get();
    // The address of this very component is the key, so a Graphic's fade is not found by passing
    // KillTarget the Transform beside it.
    tween->SetTarget(&target);
    return tween;
}
float lerpF(float a, float b, float t) { return a + (b - a) * t; }
float addF(float a, float b) { return a + b; }
Vector3 lerp3(Vector3 a, Vector3 b, float t) {
    return {lerpF(a.x, b.x, t), lerpF(a.y, b.y, t), lerpF(a.z, b.z, t)};
}
Vector3 add3(Vector3 a, Vector3 b) { return a + b; }
// Spherical interpolation the shorter way round.
Quaternion slerp(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::dot(a, b);
    // A quaternion and its negation are the same rotation; a negative dot product means b lies the
    // long way round, so its negation is used.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below roughly 1.8 degrees between the two, the sine used as divisor comes close to zero, so
    // a normalised straight blend takes over.
    if (d > 0.9995f)
        return Quaternion{lerpF(a.x, b.x, t), lerpF(a.y, b.y, t), lerpF(a.z, b.z, t), lerpF(a.w, b.w, t)}
            .normalized();
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    // The weights follow the arc: with theta at 60 degrees and t at 0.5, both are sin 30 / sin 60,
    // about 0.577, which keeps the result at unit length.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
} // namespace

namespace {
TweenManager* currentManager = nullptr;
} // namespace

TweenManager* TweenManager::current() { return currentManager; }

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    currentManager = this;
    // The callback captures this, so the destructor has to take the system out of the loop before
    // the manager goes.
    system_ = engine.playerLoop().addSystem(Phase::Tweens, "TweenManager",
                                            [this] { Update(engine_.time().deltaTime()); });
}

TweenManager::~TweenManager() {
    engine_.playerLoop().removeSystem(system_);
    // A manager made later may have taken the slot; it must stay current when an older one is
    // destroyed.
    if (currentManager == this) currentManager = nullptr;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    int n = 0;
    // Callbacks run by Kill may call Play, which can reallocate playing_; the copy keeps the
    // iteration valid and holds each tween alive. Activity is tested as each one is reached, so a
    // tween already killed by an earlier callback is not counted again.
    for (auto& t : std::vector<TweenPtr>(playing_))
        if (t->isActive() && !t->isNested() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    std::erase_if(playing_, [](const TweenPtr& t) { return !t->isActive(); });
    return n;
}

// Passes its argument back, null included, so factories can return it directly. Hand in a tween
// only once: a second entry would be advanced a second time each phase.
TweenPtr TweenManager::Play(TweenPtr t) {
    if (t) playing_.push_back(t);
    return t;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int n = 0;
    for (auto& t : std::vector<TweenPtr>(playing_))
        if (t->isActive() && !t->isNested() && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    std::erase_if(playing_, [](const TweenPtr& t) { return !t->isActive(); });
    return n;
}

void TweenManager::KillAll(bool complete) {
    for (auto& t : std::vector<TweenPtr>(playing_)) t->Kill(complete);
    playing_.clear();
}

int TweenManager::PlayingCount() const {
    // Killed tweens and those taken into a sequence can stay listed until the next erase, so the
    // size of the list would count too many.
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(),
                                          [](const TweenPtr& t) { return t->isActive() && !t->isNested(); }));
}

void TweenManager::Update(float dt) {
    // Tweens started by a callback during this pass begin with the next one.
    auto now = playing_;
    // Nesting is checked at each turn because a callback earlier in the same pass may have put a
    // tween into a sequence.
    for (auto& t : now)
        if (!t->isNested()) t->Advance(dt);
    std::erase_if(playing_, [](const TweenPtr& t) { return !t->isActive() || t->isNested(); });
}

TweenPtr TweenManager::DOMove(Transform& t, Vector3 to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return UiPose::position(x); },
        [](Transform& x, Vector3 v) { UiPose::setPosition(x, v); }, lerp3, add3));
}

TweenPtr TweenManager::DOLocalMove(Transform& t, Vector3 to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return UiPose::localPosition(x); },
        [](Transform& x, Vector3 v) { UiPose::setLocalPosition(x, v); }, lerp3, add3));
}

TweenPtr TweenManager::DOLocalMoveX(Transform& t, float to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return UiPose::localPosition(x).x; },
        [](Transform& x, float v) {
            // The position is read afresh for every sample and only x replaced, so a tween of y
            // can run on the same object at the same time.
            Vector3 p = UiPose::localPosition(x);
            UiPose::setLocalPosition(x, {v, p.y, p.z});
        },
        lerpF, addF));
}

TweenPtr TweenManager::DOLocalMoveY(Transform& t, float to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return UiPose::localPosition(x).y; },
        [](Transform& x, float v) {
            Vector3 p = UiPose::localPosition(x);
            UiPose::setLocalPosition(x, {p.x, v, p.z});
        },
        lerpF, addF));
}

TweenPtr TweenManager::DOScale(Transform& t, Vector3 to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return x.localScale(); },
        [](Transform& x, Vector3 v) { x.setLocalScale(v); }, lerp3, add3));
}

// The angles become one quaternion before the tween starts, so whole turns are lost: from no
// rotation, 270 degrees about one axis runs 90 degrees the other way, and 360 does not turn at
// all.
TweenPtr TweenManager::DORotate(Transform& t, Vector3 eulerTo, float d) {
    return Play(targetTween(
        t, Quaternion::euler(eulerTo), d, [](Transform& x) { return x.rotation(); },
        [](Transform& x, Quaternion q) { x.setRotation(q); }, slerp));
}

TweenPtr TweenManager::DOLocalRotate(Transform& t, Vector3 eulerTo, float d) {
    return Play(targetTween(
        t, Quaternion::euler(eulerTo), d, [](Transform& x) { return x.localRotation(); },
        [](Transform& x, Quaternion q) { x.setLocalRotation(q); }, slerp));
}

TweenPtr TweenManager::DOPath(Transform& t, std::vector<Vector3> waypoints, float d) {
    using Path = std::vector<Vector3>;
    // Start, waypoints and sampled value must share one type here, so a single position travels as
    // a path of one point, which the setter takes with front().
    return Play(targetTween(
        t, Path(std::move(waypoints)), d,
        [](Transform& x) { return Path{UiPose::position(x)}; },
        [](Transform& x, const Path& at) { UiPose::setPosition(x, at.front()); },
        [](const Path& from, const Path& points, float f) {
            // from holds the start; the point at share f of the whole length.
            Vector3 a = from.front();
            if (points.empty()) return Path{a};
            float total = 0;
            Vector3 prev = a;
            for (Vector3 p : points) {
                total += (p - prev).magnitude();
                prev = p;
            }
            // All waypoints coincide with the start, so there is no length to share out.
            if (!(total > 0)) return Path{points.back()};
            // Clamping holds an ease that overshoots at the ends of the path. From the origin
            // through (3,0,0) and (3,1,0) the total is 4: f = 0.5 wants 2 and gives (2,0,0); f =
            // 0.875 wants 3.5, spends 3 on the first segment and gives (3,0.5,0).
            float want = std::clamp(f, 0.0f, 1.0f) * total;
            prev = a;
            for (Vector3 p : points) {
                float len = (p - prev).magnitude();
                // Repeated waypoints make segments of no length, which are passed over to avoid
                // dividing by zero.
                if (want <= len && len > 0) return Path{lerp3(prev, p, want / len)};
                want -= len;
                prev = p;
            }
            // Rounding in the subtractions can leave a trace of distance after the last segment.
            return Path{points.back()};
        }));
}

TweenPtr TweenManager::DOAnchorPos(RectTransform& rt, Vector2 to, float d) {
    return Play(targetTween(
        rt, to, d, [](RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, Vector2 v) { x.setAnchoredPosition(v); },
        [](Vector2 a, Vector2 b, float f) {
            return Vector2{lerpF(a.x, b.x, f), lerpF(a.y, b.y, f)};
        },
        [](Vector2 a, Vector2 b) { return a + b; }));
}

TweenPtr TweenManager::DOColor(Graphic& g, Color to, float d) {
    return Play(targetTween(
        g, to, d, [](Graphic& x) { return x.color; }, [](Graphic& x, Color c) { x.color = c; },
        [](Color a, Color b, float f) {
            return Color{lerpF(a.r, b.r, f), lerpF(a.g, b.g, f), lerpF(a.b, b.b, f), lerpF(a.a, b.a, f)};
        }));
}

TweenPtr TweenManager::DOFade(Graphic& g, float to, float d) {
    return Play(targetTween(
        g, to, d, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float a) { x.color.a = a; }, lerpF,
        addF));
}

TweenPtr TweenManager::DOFade(CanvasGroup& g, float to, float d) {
    return Play(targetTween(
        g, to, d, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float a) { x.alpha = a; },
        lerpF, addF));
}

// Both ends are fixed at the call, and no target is set, so KillTarget cannot find this tween;
// give it an id to stop it through Kill.
TweenPtr TweenManager::DOFloat(float from, float to, float d, std::function<void(float)> set) {
    return std::make_shared<Tween>(d, [=](float f) {
        if (set) set(lerpF(from, to, f));
    });
}

TweenPtr TweenManager::DOTo(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    auto from = std::make_shared<std::optional<float>>();
    return std::make_shared<Tween>(d, [get = std::move(get), set = std::move(set), from, to](float f) {
        // Without a getter the start is 0. The optional is shared so that the value survives
        // between calls of the setter.
        if (!*from) *from = get ? get() : 0.0f;
        if (set) set(lerpF(**from, to, f));
    });
}

TweenPtr TweenManager::DOScale(Transform& t, float to, float duration) { return DOScale(t, Vector3{to, to, to}, duration); }

} // namespace zq
