/*
 * Keeps a list of touches in the order they began and derives the mouse button and pointer
 * position from the front one. Begin, Move, End and Cancel edit that list, then call mirror to
 * copy the result to the engine's input objects. At the end of the frame endFrame drops lifted
 * touches, settles the rest and mirrors again.
 */
#include "platform/gui/touch_input.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/settings.h"
#include "platform/ui/event_system.h"

#include <algorithm>

namespace zq {

TouchInput::TouchInput(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::EndOfFrame, "input: touches settle", [this] { endFrame(); });
}

// The registered callback captures this, so it must be gone before the object is.
TouchInput::~TouchInput() { engine_.playerLoop().removeSystem(system_); }

TouchInput& TouchInput::of(Engine& engine) { return engine.extension<TouchInput>(); }

TouchInput& TouchInput::current() { return of(Engine::current()); }

// Skips lifted touches, so an id that ended this frame can begin again at once as a second entry
// behind the old one.
Touch* TouchInput::find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void TouchInput::Begin(int fingerId, Vector2 position) {
    if (find(fingerId)) return;
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
    mirror();
}

void TouchInput::Move(int fingerId, Vector2 position) {
    Touch* t = find(fingerId);
    if (!t) return;
    // Adds up over several moves in one frame: from x 0 to 3 and then to 5 gives 3 + 2 = 5.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A finger that went down this frame stays Began: the press is not lost.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    mirror();
}

void TouchInput::End(int fingerId) { lift(fingerId, TouchPhase::Ended); }

void TouchInput::Cancel(int fingerId) { lift(fingerId, TouchPhase::Canceled); }

void TouchInput::lift(int fingerId, TouchPhase phase) {
    Touch* t = find(fingerId);
    if (!t) return;
    t->phase = phase;
    mirror();
}

void TouchInput::SetKey(KeyCode key, bool held) {
    // Each key is held at most once, so a single erase releases it.
    auto at = std::find(held_.begin(), held_.end(), key);
    if (held && at == held_.end()) held_.push_back(key);
    if (!held && at != held_.end()) held_.erase(at);
}

bool TouchInput::GetMouseButton() const {
    return !touches_.empty() && touches_.front().phase != TouchPhase::Ended &&
           touches_.front().phase != TouchPhase::Canceled;
}

bool TouchInput::GetKey(KeyCode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

bool TouchInput::IsPointerOverUI() const {
    const EventSystem* events = EventSystem::current();
    return events && !touches_.empty() && !events->RaycastAll(touches_.front().position).empty();
}

void TouchInput::endFrame() {
    // Must run before the loop below, which would turn lifted touches Stationary and keep them. If
    // the front one goes, the next becomes the mouse, held but with no new press.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    wheel_ = 0;
    mirror();
}

void TouchInput::mirror() {
    // With no touches left, mouse_ keeps its last position.
    if (!touches_.empty()) mouse_ = touches_.front().position;
    InputSettings& in = engine_.input();
    in.touches.clear();
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            in.touches.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began});
    in.mouseButton0Down = GetMouseButtonDown();
    in.mousePosition = mouse_;
    PointerInput& pointer = PointerInput::of(engine_);
    pointer.mouseButton0Held = GetMouseButton();
    pointer.mouseButton0Up = GetMouseButtonUp();
}

} // namespace zq
