#pragma once
#include "platform/engine/math.h"

#include <memory>

namespace zq {

class GameObject;
class Sequence;
class Transform;
class TweenManager;

// The motions list items share (the recycling list's entries and actions,
// the staggered entry of plain lists). An item's body is its first child: it
// moves and fades, so that the item keeps its layout place. Missing bodies
// and canvas groups skip their part; without a tween manager nothing moves.
class ZqListItemTweens {
public:
    // The item's first child, when it has one.
    static Transform* Body(GameObject& item);

    // The recycling list's BounceFadeIn: the body at anchored position pos1,
    // then 5 units lower, rising 8.8 units over 0.238 s (out-cubic) and ending
    // at pos2; its canvas group fades in over 0.12 s.
    static void ListBounceFadeIn(GameObject& item, Vector2 pos1, Vector2 pos2);
    // The plain lists' BounceFadeIn: the body jumps 5 units down and rises to
    // 3.8 units above where it was (out-cubic, 0.238 s) while fading in over
    // 0.12 s; no anchored-position reset.
    static void PlainBounceFadeIn(GameObject& item);
    // A fade in of the object's own canvas group over the duration.
    static void FadeIn(GameObject& target, float duration);
    // The body jumps 750 units right, slides home over 0.27 s (out-quart),
    // then nudges +10 and back (0.12 s and 0.135 s, linear).
    static void UnilateralSliding(GameObject& item);
    // An item rising one row of rowHeight into its new slot: down 22, up
    // rowHeight + 22, down 9, up 9 (0.12, 0.08, 0.1, 0.08 s), relative moves of
    // the local y. The sequence is playing; null without a manager.
    static std::shared_ptr<Sequence> Rise(Transform& item, float rowHeight);
};

} // namespace zq
