#pragma once
#include <string>

namespace zq {

class Engine;

// The device's system clipboard: one text, shared by every application on
// a device, here by everything in the running engine.
class Clipboard {
public:
    explicit Clipboard(Engine&) {}
    // The clipboard of the running engine (empty until something copies).
    static std::string text();
    static void setText(std::string text);

private:
    std::string text_;
};

} // namespace zq
