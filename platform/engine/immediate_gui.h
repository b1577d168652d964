#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"

#include <string>
#include <vector>

namespace zq {

class Engine;

// The immediate-mode GUI: controls that components draw anew every frame.
// Nothing is drawn: the frame's buttons are recorded (cleared when the next
// frame begins), and a test clicks one by its label, which the button of
// that label reports the next time it is drawn. Kept per engine.
class ImmediateGui {
public:
    struct ButtonRecord {
        Rect rect;
        std::string label;
        int fontSize = 0;
        Color textColor{1, 1, 1, 1};
    };
    static constexpr const char* kSystemName = "engine: immediate gui";

    explicit ImmediateGui(Engine& engine);
    ~ImmediateGui();
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;
    static ImmediateGui& of(Engine& engine);

    // Draws a button; true when it was clicked.
    bool Button(Rect rect, const std::string& label, int fontSize = 0, Color textColor = {1, 1, 1, 1});
    const std::vector<ButtonRecord>& buttons() const { return buttons_; }
    // Clicks the button of that label the next time one is drawn.
    void click(const std::string& label) { clicks_.push_back(label); }

private:
    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<ButtonRecord> buttons_;
    std::vector<std::string> clicks_;
};

} // namespace zq
