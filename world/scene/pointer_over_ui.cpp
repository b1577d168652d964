/*
 * Raycasts the UI at the first touch alone; later touches are not looked at, and without a current
 * event system a touch counts as free.
 */
#include "world/scene/pointer_over_ui.h"

#include "platform/engine/game_object.h"
#include "platform/engine/settings.h"
#include "platform/ui/event_system.h"

namespace zq {

bool primaryTouchFreeOfUi(const InputSettings& input) {
    if (input.touches.empty()) return false;
    const EventSystem* events = EventSystem::current();
    return !events || events->RaycastAll(input.touches.front().position).empty();
}

} // namespace zq
