#pragma once
#include "platform/media/tween.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq {

class Engine;
class RectTransform;
class Transform;
class Graphic;
class CanvasGroup;
struct Vector2;
struct Vector3;
struct Color;

// Plays tweens with game time in the player loop's tween phase. One lives
// beside the engine it was made for; its tweens end with it.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    // The manager made last (null once it is gone): the one that helpers
    // outside the player loop's owner play on.
    static TweenManager* current();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Plays the tween from the next tween phase on.
    TweenPtr Play(TweenPtr t);
    // Kills every playing tween with this id; how many were killed. Tweens
    // inside a sequence go with their sequence, here and in KillTarget.
    int Kill(std::string_view id, bool complete = false);
    void KillAll(bool complete = false);
    // Kills every playing tween whose target is this object; how many.
    int KillTarget(const void* target, bool complete = false);
    int PlayingCount() const;
    // One tween phase by dt seconds (what the player loop calls).
    void Update(float dt);

    // Tweens of the usual targets; each reads its start value when it first
    // samples, so a delayed tween starts from where its target then is (and
    // tweens begun in one frame sample in the order they were begun, so a
    // later one starts where an earlier zero-length one put the target). A
    // destroyed target ends the tween's effect. The target component is the
    // tween's target (KillTarget). Positions of UI objects are their
    // rectangles' (UiPose). SetRelative makes the end value the start value
    // plus the given one for positions, scales, anchored positions and fades.
    TweenPtr DOMove(Transform& t, Vector3 to, float duration);
    TweenPtr DOLocalMove(Transform& t, Vector3 to, float duration);
    TweenPtr DOLocalMoveX(Transform& t, float to, float duration);
    TweenPtr DOLocalMoveY(Transform& t, float to, float duration);
    TweenPtr DOScale(Transform& t, Vector3 to, float duration);
    // World and local rotation to Euler angles (degrees), the shortest way.
    TweenPtr DORotate(Transform& t, Vector3 eulerTo, float duration);
    TweenPtr DOLocalRotate(Transform& t, Vector3 eulerTo, float duration);
    // The world position along straight segments from where the target is
    // through the waypoints, in 3D, at an even speed over the whole length
    // (the ease acts on the share of the length).
    TweenPtr DOPath(Transform& t, std::vector<Vector3> waypoints, float duration);
    TweenPtr DOAnchorPos(RectTransform& rt, Vector2 to, float duration);
    TweenPtr DOColor(Graphic& g, Color to, float duration);
    TweenPtr DOFade(Graphic& g, float to, float duration);
    TweenPtr DOFade(CanvasGroup& g, float to, float duration);
    static TweenPtr DOFloat(float from, float to, float duration, std::function<void(float)> set);
    // From the getter's value when the tween first samples to `to`, through
    // the setter; the getter is read once.
    static TweenPtr DOTo(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // The uniform local scale (x, y and z alike).
    TweenPtr DOScale(Transform& t, float to, float duration);

private:
    Engine& engine_;
    std::uint64_t system_ = 0;
    std::vector<TweenPtr> playing_;
};

} // namespace zq
