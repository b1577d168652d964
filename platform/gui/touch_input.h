#pragma once
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"

#include <vector>

namespace zq {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels, origin at the lower left
    Vector2 deltaPosition; // since the frame before
    TouchPhase phase = TouchPhase::Began;
};

// The keys the tools hold down.
enum class KeyCode { LeftAlt, LeftShift, LeftControl, Space, Escape };

// The device's fingers, wheel and keys as the frame's code reads them, driven
// by tests and input scripts. What is set before a frame's updates is what
// those updates see; when the frame ends, fingers that began or moved become
// stationary, lifted ones go, and the wheel stops. The first finger is also
// the mouse's left button (down in its first frame, held while it lies, up
// in the frame it lifts). Each change is copied to the engine's InputSettings
// and PointerInput, so that readers of those see the same device.
class TouchInput {
public:
    explicit TouchInput(Engine& engine);
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;
    static TouchInput& of(Engine& engine);
    static TouchInput& current();

    // Device side. A finger id already down, or one not down, is ignored
    // by Begin and by Move, End and Cancel respectively.
    void Begin(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void End(int fingerId);
    void Cancel(int fingerId);
    void Scroll(float delta) { wheel_ += delta; }
    void SetKey(KeyCode key, bool held);

    // Reader side.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The finger at index i in the order they went down; i within touchCount().
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    bool GetMouseButtonDown() const { return first(TouchPhase::Began); }
    bool GetMouseButton() const;
    bool GetMouseButtonUp() const { return first(TouchPhase::Ended) || first(TouchPhase::Canceled); }
    // The first finger's position, or where the last one lifted.
    Vector2 mousePosition() const { return mouse_; }
    // Wheel steps of this frame, positive away from the user.
    float mouseScrollDelta() const { return wheel_; }
    bool GetKey(KeyCode key) const;
    // A finger is down and the first one lies over a UI element of the live
    // event system (where no finger is, nothing is pointed at).
    bool IsPointerOverUI() const;

private:
    Touch* find(int fingerId);
    bool first(TouchPhase p) const { return !touches_.empty() && touches_.front().phase == p; }
    void lift(int fingerId, TouchPhase phase);
    void endFrame();
    void mirror();

    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<Touch> touches_;
    std::vector<KeyCode> held_;
    Vector2 mouse_;
    float wheel_ = 0;
};

} // namespace zq
