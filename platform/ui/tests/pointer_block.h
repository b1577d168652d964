#pragma once
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/tests/ui_builder.h"

namespace zq::uitest {

// An event system and a touchable canvas over the screen with an image on
// its lower left size.x by size.y pixels: a finger there is over the UI.
inline GameObject& pointerBlock(Vector2 size = {100, 100}) {
    GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Hud");
    root.stretchToParent();
    GameObject& block = node("Block", &root.transform(), {0, 0}, {0, 0}, size, {0, 0}, {0, 0}).gameObject();
    block.addComponent<Image>();
    return block;
}

} // namespace zq::uitest
