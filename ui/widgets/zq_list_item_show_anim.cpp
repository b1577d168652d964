/*
 * Runs a timer that reveals one child each time it reaches the current delay. After the first
 * reveal interval takes the place of delay, and popIn does the showing with a short scale tween.
 */
#include "ui/widgets/zq_list_item_show_anim.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "ui/widgets/zq_list_item_tweens.h"

namespace zq {

void ZqListItemShowAnim::start() {
    activeIndex = 0;
    totalCount = static_cast<std::int32_t>(transform().childCount());
}

void ZqListItemShowAnim::update() {
    calcTime += Engine::current().time().deltaTime();
    const auto children = static_cast<std::int32_t>(transform().childCount());
    if (!flag) {
        if (calcTime < delay) return;
        // Counted again once the first delay is over, so that children added since start are
        // included.
        totalCount = children;
        flag = true;
    }
    if (calcTime >= delay) {
        // Returns with the timer still full and the component enabled, so a child added later
        // appears at the next update.
        if (activeIndex >= children) return;
        popIn(transform().getChild(static_cast<std::size_t>(activeIndex)).gameObject());
        // Time beyond the delay is dropped, so an update reveals one child at most, even with an
        // interval of 0.
        calcTime = 0;
        ++activeIndex;
        delay = interval;
    }
    if (activeIndex >= fixedChildCount || activeIndex == totalCount) setEnabled(false);
}

void ZqListItemShowAnim::popIn(GameObject& item) {
    TweenManager* tm = TweenManager::current();
    Transform* body = ZqListItemTweens::Body(item);
    // Without a manager or a body there is nothing to animate, but the item must still appear.
    if (!tm || !body) {
        item.setActive(true);
        return;
    }
    Ref<GameObject> shown(&item);
    auto seq = std::make_shared<Sequence>();
    // The scale drops to 0.2 before the callback activates the item; the other way round it could
    // flash at full size.
    seq->Append(tm->DOScale(*body, {0.2f, 0.2f, 1}, 0));
    seq->AppendCallback([shown] {
        if (GameObject* g = shown.get()) g->setActive(true);
    });
    seq->Append(tm->DOScale(*body, {1, 1, 1}, 0.1f));
    seq->SetTarget(&item.transform());
    tm->Play(seq);
}

} // namespace zq
