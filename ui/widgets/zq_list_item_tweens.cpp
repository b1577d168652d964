/*
 * Builds the tweens that bring list items in or shift them. The entry motions read the body's
 * position at the call and work out their targets from it, so calling one while another still
 * moves the body takes the passing position as home. Rise instead moves the transform it is given,
 * by relative steps. Callbacks hold references and check them, since an item may be gone before
 * its tween ends.
 */
#include "ui/widgets/zq_list_item_tweens.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pose.h"

namespace zq {

namespace {
void fadeIn(TweenManager& tm, CanvasGroup* cg, float duration) {
    if (!cg) return;
    // Cleared at once rather than by the tween, so the object is not seen opaque before the fade
    // begins.
    cg->alpha = 0;
    tm.DOFade(*cg, 1, duration);
}
} // namespace

Transform* ZqListItemTweens::Body(GameObject& item) {
    Transform& t = item.transform();
    return t.childCount() > 0 ? &t.getChild(0) : nullptr;
}

void ZqListItemTweens::ListBounceFadeIn(GameObject& item, Vector2 pos1, Vector2 pos2) {
    TweenManager* tm = TweenManager::current();
    Transform* body = Body(item);
    if (!tm || !body) return;
    auto* rt = body->gameObject().getComponent<RectTransform>();
    if (rt) rt->setAnchoredPosition(pos1);
    // Read after the anchored position is set, so the bounce starts from pos1 and not from where
    // the body was left. A local y of 100 there starts at 95 and rises to 103.8.
    Vector3 p = UiPose::localPosition(*body);
    UiPose::setLocalPosition(*body, {p.x, p.y - 5, 0});
    // Empty when the body has no RectTransform; the final placing at pos2 is then skipped.
    Ref<RectTransform> rect(rt);
    tm->DOLocalMove(*body, {p.x, p.y + 3.8f, 0}, 0.238f)
        ->SetEase(Ease::OutCubic)
        .OnComplete([rect, pos2] {
            if (RectTransform* r = rect.get()) r->setAnchoredPosition(pos2);
        });
    fadeIn(*tm, body->gameObject().getComponent<CanvasGroup>(), 0.12f);
}

void ZqListItemTweens::PlainBounceFadeIn(GameObject& item) {
    TweenManager* tm = TweenManager::current();
    Transform* body = Body(item);
    if (!tm || !body) return;
    Vector3 p = UiPose::localPosition(*body);
    // Both targets come from the position read above, before the jump: from a y of 100 the body
    // goes to 95 and then to 103.8, where it stays.
    tm->DOLocalMove(*body, {p.x, p.y - 5, 0}, 0)->SetEase(Ease::OutCubic);
    tm->DOLocalMove(*body, {p.x, p.y + 3.8f, 0}, 0.238f)->SetEase(Ease::OutCubic);
    fadeIn(*tm, body->gameObject().getComponent<CanvasGroup>(), 0.12f);
}

void ZqListItemTweens::FadeIn(GameObject& target, float duration) {
    if (TweenManager* tm = TweenManager::current()) fadeIn(*tm, target.getComponent<CanvasGroup>(), duration);
}

void ZqListItemTweens::UnilateralSliding(GameObject& item) {
    TweenManager* tm = TweenManager::current();
    Transform* body = Body(item);
    if (!tm || !body) return;
    Vector3 p = UiPose::localPosition(*body);
    Ref<Transform> ref(body);
    // The body's own position is saved in p before the jump, so the slide ends exactly there: an x
    // of 20 jumps to 770 and comes back to 20.
    tm->DOLocalMove(*body, {p.x + 750, p.y, 0}, 0)->SetEase(Ease::Linear);
    tm->DOLocalMove(*body, {p.x, p.y, 0}, 0.27f)->SetEase(Ease::OutQuart).OnComplete([ref] {
        // The manager is fetched again, as it may be gone by the time the slide ends.
        TweenManager* m = TweenManager::current();
        Transform* b = ref.get();
        if (!m || !b) return;
        // The nudge is relative, so it may start only once the slide is complete; +10 and -10
        // cancel out and leave the body at home.
        m->DOLocalMoveX(*b, 10, 0.12f)->SetRelative().SetEase(Ease::Linear).OnComplete([ref] {
            TweenManager* m2 = TweenManager::current();
            if (Transform* b2 = ref.get(); m2 && b2)
                m2->DOLocalMoveX(*b2, -10, 0.135f)->SetRelative().SetEase(Ease::Linear);
        });
    });
}

std::shared_ptr<Sequence> ZqListItemTweens::Rise(Transform& item, float rowHeight) {
    TweenManager* tm = TweenManager::current();
    if (!tm) return nullptr;
    auto seq = std::make_shared<Sequence>();
    // The steps add up to exactly rowHeight. For a row of 100 the offsets from the start are -22,
    // 100, 91 and 100, reached in 0.38 s altogether.
    const float steps[][2] = {{-22, 0.12f}, {rowHeight + 22, 0.08f}, {-9, 0.1f}, {9, 0.08f}};
    for (const auto& s : steps) {
        auto move = tm->DOLocalMoveY(item, s[0], s[1]);
        // Relative, so each step starts where the one before it ended.
        move->SetRelative();
        seq->Append(move);
    }
    seq->SetTarget(&item);
    tm->Play(seq);
    return seq;
}

} // namespace zq
