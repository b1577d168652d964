/*
 * Sends a default-built pointer event up the hierarchy from the target; a non-null result from
 * ExecuteHierarchy is what counts as the click being taken.
 */
#include "app/pinpull/object_click.h"

#include "platform/engine/game_object.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/execute_events.h"

namespace zq::app {

bool clickObject(GameObject& target) {
    PointerEventData tap;
    return ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(
               &target, [&](IPointerClickHandler& h) { h.OnPointerClick(tap); }) != nullptr;
}

} // namespace zq::app
