/*
 * Notes the time of a press without passing it on, then replays press and click to the base field
 * if the release comes soon enough.
 */
#include "chat/client/ui/k_input_field.h"

#include "platform/engine/engine.h"

namespace zq::parlo {

void KInputField::OnPointerDown(PointerEventData&) { pointDownTime_ = Engine::current().realtimeSinceStartup(); }

void KInputField::OnPointerClick(PointerEventData& e) {
    if (Engine::current().realtimeSinceStartup() - pointDownTime_ > timeThreshold) return;
    // The base has not seen the press yet, so it gets it here, ahead of its click.
    RichInputField::OnPointerDown(e);
    RichInputField::OnPointerClick(e);
}

} // namespace zq::parlo
