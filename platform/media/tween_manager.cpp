#include "platform/media/tween_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <optional>

namespace zq {

namespace {
template <class T, class V, class Get, class Set, class Lerp>
TweenPtr targetTween(T& target, V to, float duration, Get get, Set set, Lerp lerp) {
    Ref<T> ref(target);
    auto from = std::make_shared<std::optional<V>>();
    return std::make_shared<Tween>(duration, [=](float f) {
        T* t = ref.get();
        if (!t) return;
        if (!*from) *from = get(*t);
        set(*t, lerp(**from, to, f));
    });
}
float lerpF(float a, float b, float t) { return a + (b - a) * t; }
Vector3 lerp3(Vector3 a, Vector3 b, float t) {
    return {lerpF(a.x, b.x, t), lerpF(a.y, b.y, t), lerpF(a.z, b.z, t)};
}
} // namespace

namespace {
TweenManager* currentManager = nullptr;
} // namespace

TweenManager* TweenManager::current() { return currentManager; }

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    currentManager = this;
    system_ = engine.playerLoop().addSystem(Phase::Tweens, "TweenManager",
                                            [this] { Update(engine_.time().deltaTime()); });
}

TweenManager::~TweenManager() {
    engine_.playerLoop().removeSystem(system_);
    if (currentManager == this) currentManager = nullptr;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (auto& t : std::vector<TweenPtr>(playing_))
        if (t->isActive() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    std::erase_if(playing_, [](const TweenPtr& t) { return !t->isActive(); });
    return n;
}

TweenPtr TweenManager::Play(TweenPtr t) {
    if (t) playing_.push_back(t);
    return t;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int n = 0;
    for (auto& t : std::vector<TweenPtr>(playing_))
        if (t->isActive() && t->id() == id) {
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
    return static_cast<int>(
        std::count_if(playing_.begin(), playing_.end(), [](const TweenPtr& t) { return t->isActive(); }));
}

void TweenManager::Update(float dt) {
    // Tweens started by a callback during this pass begin with the next one.
    auto now = playing_;
    for (auto& t : now) t->Advance(dt);
    std::erase_if(playing_, [](const TweenPtr& t) { return !t->isActive(); });
}

TweenPtr TweenManager::DOMove(Transform& t, Vector3 to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return x.position(); },
        [](Transform& x, Vector3 v) { x.setPosition(v); }, lerp3));
}

TweenPtr TweenManager::DOScale(Transform& t, Vector3 to, float d) {
    return Play(targetTween(
        t, to, d, [](Transform& x) { return x.localScale(); },
        [](Transform& x, Vector3 v) { x.setLocalScale(v); }, lerp3));
}

TweenPtr TweenManager::DOAnchorPos(RectTransform& rt, Vector2 to, float d) {
    return Play(targetTween(
        rt, to, d, [](RectTransform& x) { return x.anchoredPosition; },
        [](RectTransform& x, Vector2 v) { x.anchoredPosition = v; },
        [](Vector2 a, Vector2 b, float f) {
            return Vector2{lerpF(a.x, b.x, f), lerpF(a.y, b.y, f)};
        }));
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
        g, to, d, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float a) { x.color.a = a; }, lerpF));
}

TweenPtr TweenManager::DOFade(CanvasGroup& g, float to, float d) {
    return Play(targetTween(
        g, to, d, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float a) { x.alpha = a; },
        lerpF));
}

TweenPtr TweenManager::DOFloat(float from, float to, float d, std::function<void(float)> set) {
    return std::make_shared<Tween>(d, [=](float f) {
        if (set) set(lerpF(from, to, f));
    });
}

} // namespace zq
