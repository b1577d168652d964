/*
 * Decides whether a control may be used from its own flag and its canvas groups, and on a press
 * marks it held and selects it.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace zq {

bool Selectable::IsInteractable() const { return interactable && groupStateOf(gameObject()).interactable; }

void Selectable::Select() {
    // selected_ is not touched here; it changes when OnSelect() arrives.
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    down_ = true;
    Select();
}

void Selectable::remapReferences(const ObjectRemap& copies) { copies.apply(targetGraphic); }

} // namespace zq
