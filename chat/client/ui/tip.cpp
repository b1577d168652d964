/*
 * Runs a short-lived tip from start to removal. The position is zeroed on awake, then start
 * launches a coroutine that moves the tip a little each frame, waits, moves and fades it, and
 * destroys its game object.
 */
#include "chat/client/ui/tip.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace zq::parlo {

void Tip::awake() {
    if (auto* r = gameObject().getComponent<RectTransform>()) r->setAnchoredPosition({0, 0});
}

void Tip::start() { startRoutine(Show()); }

void Tip::SetTipText(const std::string& tipText) {
    if (Transform* t = transform().find("Text"))
        if (auto* label = t->gameObject().getComponent<Text>()) label->text = tipText;
}

Routine Tip::Show() {
    auto* rt = gameObject().getComponent<RectTransform>();
    auto* group = gameObject().getComponent<CanvasGroup>();
    if (!rt) co_return;
    while (rt->anchoredPosition().y < static_cast<float>(startHiddenPosY)) {
        rt->setAnchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y + speed * Engine::current().time().deltaTime()});
        co_await nextFrame();
    }
    co_await seconds(1.5f);
    // The remaining gap is tested, so a frame that overshoots endPosY also ends the loop. With the
    // defaults, 20 units at 50 a second take about 0.4 s and lower alpha by about 0.8.
    while (endPosY - rt->anchoredPosition().y > 0.1f) {
        float dt = Engine::current().time().deltaTime();
        rt->setAnchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y + speed * dt});
        if (group) group->alpha -= 2 * dt;
        co_await nextFrame();
    }
    destroy(gameObject());
}

} // namespace zq::parlo
