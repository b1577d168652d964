/*
 * Turns pointer state into press, drag, click and release callbacks. update handles the three
 * phases in that order, sharing IsDrag and MouseCurrentPosition, so a press and release seen in
 * one frame still arrive in sequence.
 */
#include "world/scene/zq_map_input_controller.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_input.h"
#include "platform/render/camera.h"
#include "world/scene/pointer_over_ui.h"

#include <charconv>

namespace zq {

void ZqMapInputController::BindMouseAction(PointCallback MouseDrag, PointCallback MouseClick,
                                           DownCallback MouseDown, PointCallback MouseUp) {
    MouseDragCallback = std::move(MouseDrag);
    MouseClickCallback = std::move(MouseClick);
    MouseDownCallback = std::move(MouseDown);
    MouseUpCallback = std::move(MouseUp);
}

// The whole name has to parse: "12" gives 12, while "12a", "+5", an empty name or a number too
// large for int gives -1.
int ZqMapInputController::IndexOfName(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    auto [at, error] = std::from_chars(name.data(), end, value);
    if (error == std::errc() && at == end && !name.empty()) return value;
    EngineLog::instance().warning("ZqMapInputController: the map object " + name +
                                  " is not named by a decimal integer; its index is -1");
    return -1;
}

void ZqMapInputController::start() {
    MouseCurrentPosition = {};
    IsDrag = false;
}

void ZqMapInputController::update() {
    Engine& engine = Engine::current();
    const InputSettings& input = engine.input();
    const PointerInput& buttons = PointerInput::of(engine);
    // A drag under way skips the UI test, so it goes on and its release is still reported when the
    // pointer crosses the UI.
    if (!IsDrag && !primaryTouchFreeOfUi(input)) return;
    const Vector3 pointer{input.mousePosition.x, input.mousePosition.y, 0};
    if (input.mouseButton0Down) {
        MouseCurrentPosition = pointer;
        IsDrag = false;
        int index = -1;
        // Without a main camera or a hit the press is still reported, with index -1.
        if (Camera* camera = Camera::main()) {
            ray = camera->ScreenPointToRay(pointer);
            if (auto hit = Physics::Raycast(ray, kRayLength))
                index = IndexOfName(hit->collider->gameObject().name());
        }
        if (MouseDownCallback) MouseDownCallback(pointer.x, pointer.y, index);
    }
    if (buttons.mouseButton0Held) {
        const float dx = pointer.x - MouseCurrentPosition.x, dy = pointer.y - MouseCurrentPosition.y;
        // Movement is measured from the previous frame's position: a move of (3, 4) is 5 pixels
        // and starts a drag. From then on each held frame reports its delta, even a zero one.
        if (Vector3::distance(pointer, MouseCurrentPosition) > kDragThreshold) IsDrag = true;
        MouseCurrentPosition = pointer;
        if (IsDrag && MouseDragCallback) MouseDragCallback(dx, dy);
    }
    if (buttons.mouseButton0Up) {
        // A release that ends a drag is not a click. The flag is cleared before MouseUpCallback
        // runs, so that handler already sees IsDrag as false.
        if (IsDrag) IsDrag = false;
        else if (MouseClickCallback) MouseClickCallback(pointer.x, pointer.y);
        if (MouseUpCallback) MouseUpCallback(pointer.x, pointer.y);
    }
}

} // namespace zq
