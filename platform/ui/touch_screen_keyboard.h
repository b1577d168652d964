#pragma once
#include <cstdint>

namespace zq {

class Engine;

enum class TouchScreenKeyboardStatus { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

// The on-screen keyboard of a touch device (DeviceSettings::touchScreenKeyboard):
// text fields bring it up while they have the focus. While it is up, the
// screen reports the height it covers (ScreenSettings::keyboardAreaHeight,
// from DeviceSettings::touchScreenKeyboardHeight). One per engine.
class TouchScreenKeyboard {
public:
    explicit TouchScreenKeyboard(Engine&) {}

    static bool isSupported();
    static bool visible();
    static TouchScreenKeyboardStatus status();
    // Brings it up (on a touch device); false when the device has none.
    static bool open();
    // Takes it down with the given status; nothing when it is not up.
    static void close(TouchScreenKeyboardStatus status = TouchScreenKeyboardStatus::Done);

private:
    bool visible_ = false;
    TouchScreenKeyboardStatus status_ = TouchScreenKeyboardStatus::Done;
};

} // namespace zq
