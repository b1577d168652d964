/*
 * Builds a small UI for a scene: Create() makes a canvas object and a separate event system, and
 * AddButton() hangs buttons of a fixed size under the canvas.
 */
#include "devtools/tools/dev_scene_hud.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace zq {

GameObject& DevSceneHud::Create() {
    GameObject& hud = GameObject::create("Hud");
    hud.addComponent<RectTransform>();
    hud.addComponent<Canvas>();
    hud.addComponent<GraphicRaycaster>();
    GameObject::create("EventSystem").addComponent<EventSystem>();
    return hud;
}

Button& DevSceneHud::AddButton(GameObject& hud, const std::string& name, Vector2 at) {
    GameObject& b = GameObject::create(name, &hud.transform());
    auto& rect = b.addComponent<RectTransform>();
    // Anchors and pivot all sit at the top left corner, where y counts upwards. The caller's y
    // counts downwards and is negated below: {10, 20} becomes {10, -20}.
    rect.setAnchorMin({0, 1});
    rect.setAnchorMax({0, 1});
    rect.setPivot({0, 1});
    rect.setSizeDelta(kButtonSize);
    rect.setAnchoredPosition({at.x, -at.y});
    b.addComponent<Image>();
    return b.addComponent<Button>();
}

} // namespace zq
