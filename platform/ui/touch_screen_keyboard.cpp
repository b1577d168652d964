/*
 * Tracks whether the on-screen keyboard is up and how it last went down, as state held by the
 * current engine. open() and close() update that state and the screen's covered height together.
 */
#include "platform/ui/touch_screen_keyboard.h"

#include "platform/engine/engine.h"

namespace zq {

namespace {
TouchScreenKeyboard& state() { return Engine::current().extension<TouchScreenKeyboard>(); }
} // namespace

bool TouchScreenKeyboard::isSupported() { return Engine::current().device().touchScreenKeyboard; }

bool TouchScreenKeyboard::visible() {
    // Without an engine or a keyboard extension the answer is simply false.
    Engine* e = Engine::tryCurrent();
    return e && e->findExtension<TouchScreenKeyboard>() && e->findExtension<TouchScreenKeyboard>()->visible_;
}

TouchScreenKeyboardStatus TouchScreenKeyboard::status() { return state().status_; }

bool TouchScreenKeyboard::open() {
    if (!isSupported()) return false;
    TouchScreenKeyboard& k = state();
    k.visible_ = true;
    k.status_ = TouchScreenKeyboardStatus::Visible;
    Engine::current().screen().keyboardAreaHeight =
        static_cast<float>(Engine::current().device().touchScreenKeyboardHeight);
    return true;
}

void TouchScreenKeyboard::close(TouchScreenKeyboardStatus status) {
    TouchScreenKeyboard& k = state();
    // A repeated close keeps the status the first one gave.
    if (!k.visible_) return;
    k.visible_ = false;
    k.status_ = status;
    Engine::current().screen().keyboardAreaHeight = 0;
}

} // namespace zq
