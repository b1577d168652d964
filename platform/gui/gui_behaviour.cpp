/*
 * Enters a component in the current engine's GUI on enable and takes it out on disable; without a
 * current engine both do nothing.
 */
#include "platform/gui/gui_behaviour.h"

#include "platform/engine/engine.h"
#include "platform/gui/on_screen_gui.h"

namespace zq {

void GuiBehaviour::onEnable() {
    if (Engine* e = Engine::tryCurrent()) OnScreenGui::of(*e).join(this);
}

void GuiBehaviour::onDisable() {
    if (Engine* e = Engine::tryCurrent())
        if (auto* gui = e->findExtension<OnScreenGui>()) gui->leave(this);
}

} // namespace zq
