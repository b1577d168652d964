/*
 * Casts the main camera's pointer ray once per step and turns the result into callbacks on the hit
 * object's handlers. hovered_ and pressed_ carry the state from one step to the next, and
 * comparing them with the new hit decides which callbacks are due. Within a step the order is
 * exit, enter, over, down or drag, then up.
 */
#include "platform/render/collider_pointer_events.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_input.h"
#include "platform/render/camera.h"

namespace zq {

namespace {

// Calls the function on each active, enabled handler of the target; a null target is ignored, so
// callers can pass an empty Ref's result.
template <class F>
void tell(GameObject* target, F call) {
    if (!target) return;
    // The handlers are gathered before any is called, since a callback may change the object's
    // component list while it is being walked.
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = target->componentAt(i);
        if (dynamic_cast<ColliderPointerHandler*>(&c)) handlers.emplace_back(c);
    }
    // Handlers destroyed by an earlier one's call are skipped.
    for (auto& ref : handlers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled())
            call(*dynamic_cast<ColliderPointerHandler*>(c));
}

} // namespace

ColliderPointerEvents::ColliderPointerEvents(Engine& engine) : engine_(engine) {
    // The system captures this, so the destructor has to remove it before the object goes.
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, kSystemName, [this] { step(); });
}

ColliderPointerEvents::~ColliderPointerEvents() { engine_.playerLoop().removeSystem(system_); }

// Called for its effect alone: asking for the extension is what creates it and registers the
// system.
void ColliderPointerEvents::use(Engine& engine) { engine.extension<ColliderPointerEvents>(); }

void ColliderPointerEvents::step() {
    const InputSettings& input = engine_.input();
    const PointerInput& buttons = PointerInput::of(engine_);
    // Stays null without a main camera or a collider under the pointer, in which case an object
    // hovered before still gets its exit.
    GameObject* hit = nullptr;
    if (Camera* camera = Camera::main()) {
        const Ray ray = camera->ScreenPointToRay({input.mousePosition.x, input.mousePosition.y, 0});
        if (auto h = Physics::Raycast(ray)) hit = &h->collider->gameObject();
    }
    GameObject* before = hovered_.get();
    if (before != hit) {
        tell(before, [](ColliderPointerHandler& h) { h.OnMouseExit(); });
        hovered_ = Ref<GameObject>(hit);
        tell(hit, [](ColliderPointerHandler& h) { h.OnMouseEnter(); });
    }
    tell(hit, [](ColliderPointerHandler& h) { h.OnMouseOver(); });
    // The down branch comes first, so an object gets no drag in the step that presses it.
    if (input.mouseButton0Down && hit) {
        pressed_ = Ref<GameObject>(hit);
        tell(hit, [](ColliderPointerHandler& h) { h.OnMouseDown(); });
    } else if (buttons.mouseButton0Held && !buttons.mouseButton0Up) {
        tell(pressed_.get(), [](ColliderPointerHandler& h) { h.OnMouseDrag(); });
    }
    // Tested apart from the press, so when both flags are set in one step the object gets down and
    // then up.
    if (buttons.mouseButton0Up) {
        if (GameObject* pressed = pressed_.get()) {
            tell(pressed, [](ColliderPointerHandler& h) { h.OnMouseUp(); });
            if (pressed == hit) tell(pressed, [](ColliderPointerHandler& h) { h.OnMouseUpAsButton(); });
        }
        // Cleared on every release, even if the pressed object is gone, so that a later hold
        // cannot drag it.
        pressed_.reset();
    }
}

} // namespace zq
