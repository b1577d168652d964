#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"
#include "platform/gui/gui_style.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zq {

class Engine;
class GuiBehaviour;

enum class GuiControlKind { Button, Label, TextField, Box, Window };

// One control of a pass as it would be drawn: screen pixels, origin top
// left (a window's controls in screen pixels too, with the window's id).
struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    Rect rect;
    std::string text;
    GuiStyle style;
    Color backgroundColor{1, 1, 1, 1};
    int windowId = -1;
    bool operator==(const GuiControl&) const = default;
};

// The immediate-mode GUI of one engine. Once a frame, in the Gui phase after
// rendering, every live GuiBehaviour's onGui() draws its controls; nothing
// is drawn, each pass's controls are recorded. A press queued by label or by
// point makes the first button it hits in the next pass return true, once;
// a press that hits nothing in that pass is dropped.
class OnScreenGui {
public:
    static constexpr const char* kSystemName = "gui: on-screen pass";

    explicit OnScreenGui(Engine& engine);
    ~OnScreenGui();
    OnScreenGui(const OnScreenGui&) = delete;
    OnScreenGui& operator=(const OnScreenGui&) = delete;
    static OnScreenGui& of(Engine& engine);
    static OnScreenGui& current();

    GuiSkin& skin() { return skin_; }
    // Behind the controls drawn after it is set; back to white at each pass.
    Color backgroundColor{1, 1, 1, 1};

    bool Button(Rect rect, const std::string& text) { return Button(rect, text, skin_.button); }
    bool Button(Rect rect, const std::string& text, const GuiStyle& style);
    void Label(Rect rect, const std::string& text) { Label(rect, text, skin_.label); }
    void Label(Rect rect, const std::string& text, const GuiStyle& style);
    // Shows the text; typing is not simulated, so the text comes back as given.
    std::string TextField(Rect rect, const std::string& text) { return TextField(rect, text, skin_.textField); }
    std::string TextField(Rect rect, const std::string& text, const GuiStyle& style);
    void Box(Rect rect, const std::string& text, const GuiStyle& style);
    // A window at rect; content draws its controls in window pixels.
    void Window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title);
    void Window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title,
                const GuiStyle& style);

    // Laid-out controls: stacked downwards from the top left (of the screen,
    // or of the window being drawn), each as wide and high as asked.
    bool LayoutButton(const std::string& text, float width, float height) {
        return LayoutButton(text, width, height, skin_.button);
    }
    bool LayoutButton(const std::string& text, float width, float height, const GuiStyle& style);
    std::string LayoutTextField(const std::string& text, float width, float height);

    void press(std::string label);
    void pressAt(float x, float y);

    // The last finished pass, its number (from 1) and whether it differs from
    // the one before it.
    const std::vector<GuiControl>& controls() const { return lastPass_; }
    std::int64_t passCount() const { return passes_; }
    bool passChanged() const { return changed_; }
    // With it on, a pass that changed writes one line per control to the
    // engine log: gui: button "next" (830,1820,200,50).
    bool logChangedPasses = false;
    static std::string describe(const GuiControl& c);

    void join(GuiBehaviour* b);
    void leave(GuiBehaviour* b);

private:
    struct Press {
        bool byPoint = false;
        std::string label;
        Vector2 point;
    };
    void runPass();
    GuiControl& record(GuiControlKind kind, Rect rect, const std::string& text, const GuiStyle& style);
    Rect place(float width, float height);

    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    GuiSkin skin_;
    std::vector<GuiBehaviour*> live_;
    bool passing_ = false;
    std::vector<Press> queued_;
    std::vector<Press> active_;
    std::vector<GuiControl> pass_;
    std::vector<GuiControl> lastPass_;
    std::int64_t passes_ = 0;
    bool changed_ = false;
    Vector2 origin_{};
    Vector2 cursor_{};
    int windowId_ = -1;
};

} // namespace zq
