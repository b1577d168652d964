/*
 * Subscribes to collider pointer events on enable and passes each one to the matching script
 * delegate.
 */
#include "world/scene/zq_obj_mouse_event.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "world/scene/pointer_over_ui.h"

namespace zq {

void ZqObjMouseEvent::Start() {
    const std::string& n = gameObject().name();
    // Only the last character counts: "Door12" gives 2, and an empty name gives 0.
    Index = !n.empty() && n.back() >= '0' && n.back() <= '9' ? n.back() - '0' : 0;
}

void ZqObjMouseEvent::onEnable() { ColliderPointerEvents::use(Engine::current()); }

void ZqObjMouseEvent::tell(const IndexCallback& event) const {
    if (!event || !primaryTouchFreeOfUi(Engine::current().input())) return;
    // A copy: the callback may replace the field.
    IndexCallback call = event;
    call(Index);
}

} // namespace zq
