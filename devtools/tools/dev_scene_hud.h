#pragma once
#include "platform/engine/math.h"

#include <string>

namespace zq {

class Button;
class GameObject;

// The UI of a test scene made in code: a touchable canvas over the screen
// with the event system that takes taps, and buttons hung from its top left.
struct DevSceneHud {
    static constexpr Vector2 kButtonSize{200, 80};
    // The canvas "Hud" and an "EventSystem" beside it.
    static GameObject& Create();
    // A button of kButtonSize whose top left corner lies `at` pixels right
    // of and below the canvas's top left.
    static Button& AddButton(GameObject& hud, const std::string& name, Vector2 at);
};

} // namespace zq
