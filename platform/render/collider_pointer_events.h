#pragma once
#include "platform/engine/player_loop.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {

class Engine;
class GameObject;

// A component that wants the pointer callbacks of its object's collider
// derives from this too.
class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

// The collider pointer callbacks, once a frame as a system of the frame-begin
// phase (after the main-thread queue, before starts and updates): the main
// camera's ray through the pointer (InputSettings::mousePosition) finds the
// nearest collider (the stand-in's cameras have no far plane); its object gets enter (when the pointer came
// onto it), over (every frame it is there), exit (when it left), down (when the primary button went down on
// it); the object pressed gets drag while the button is held after the press, then up when it is released,
// and up-as- button only when it is released over that same object. Made per engine on first use
// (ColliderPointerEvents::use); the handlers of an object are its enabled components that are
// ColliderPointerHandlers.
class ColliderPointerEvents {
public:
    static constexpr const char* kSystemName = "render: collider pointer events";
    explicit ColliderPointerEvents(Engine& engine);
    ~ColliderPointerEvents();
    ColliderPointerEvents(const ColliderPointerEvents&) = delete;
    ColliderPointerEvents& operator=(const ColliderPointerEvents&) = delete;

    static void use(Engine& engine);
    // One pass (what the system runs).
    void step();

private:
    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;
};

} // namespace zq
