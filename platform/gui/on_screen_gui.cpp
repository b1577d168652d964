/*
 * Runs the GUI pass: queued presses become active, each joined behaviour's onGui() records its
 * controls, and the finished list replaces the last one. Buttons use up active presses as they are
 * recorded, so drawing order decides which button gets a press. Origin, cursor and window id are
 * shared state that Window() changes for its content and then puts back.
 */
#include "platform/gui/on_screen_gui.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/gui/gui_behaviour.h"

#include <algorithm>
#include <cstdio>

namespace zq {

namespace {

const char* kindName(GuiControlKind k) {
    switch (k) {
    case GuiControlKind::Button:
        return "button";
    case GuiControlKind::Label:
        return "label";
    case GuiControlKind::TextField:
        return "text field";
    case GuiControlKind::Box:
        return "box";
    case GuiControlKind::Window:
        return "window";
    }
    return "?";
}

// Right and bottom edges are outside, so a point on the border of two adjoining buttons hits just
// one.
bool contains(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

} // namespace

OnScreenGui::OnScreenGui(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::Gui, kSystemName, [this] { runPass(); });
}

OnScreenGui::~OnScreenGui() { engine_.playerLoop().removeSystem(system_); }

OnScreenGui& OnScreenGui::of(Engine& engine) { return engine.extension<OnScreenGui>(); }

OnScreenGui& OnScreenGui::current() { return of(Engine::current()); }

// Joining twice has no effect, so a behaviour draws once per pass.
void OnScreenGui::join(GuiBehaviour* b) {
    if (std::find(live_.begin(), live_.end(), b) == live_.end()) live_.push_back(b);
}

void OnScreenGui::leave(GuiBehaviour* b) {
    auto it = std::find(live_.begin(), live_.end(), b);
    if (it == live_.end()) return;
    // Left in place during a pass so that the pass's index stays valid.
    if (passing_) *it = nullptr;
    else live_.erase(it);
}

void OnScreenGui::press(std::string label) { queued_.push_back({false, std::move(label), {}}); }

void OnScreenGui::pressAt(float x, float y) { queued_.push_back({true, {}, {x, y}}); }

void OnScreenGui::runPass() {
    // Taken over before any onGui() runs: a press queued during the pass waits for the next one.
    active_ = std::move(queued_);
    queued_.clear();
    pass_.clear();
    // Reset once per pass, not per behaviour: a second behaviour's laid-out controls continue
    // below the first's, and it inherits the background colour.
    backgroundColor = {1, 1, 1, 1};
    origin_ = cursor_ = {};
    windowId_ = -1;
    {
        // Clears the flag even if something other than a std::exception leaves onGui().
        struct Passing {
            bool& on;
            ~Passing() { on = false; }
        } guard{passing_};
        passing_ = true;
        // Joined during the pass: drawn from the next pass on.
        const std::size_t n = live_.size();
        // Indexed because a join can reallocate live_ during the loop.
        for (std::size_t i = 0; i < n; ++i) {
            GuiBehaviour* b = live_[i];
            if (!b) continue;
            try {
                // A failing behaviour keeps the controls it recorded before the throw, and the
                // others still draw.
                b->onGui();
            } catch (const std::exception& e) {
                EngineLog::instance().error(std::string("gui: onGui of ") + b->typeName() + " failed: " + e.what());
            }
        }
    }
    // Removes the slots that leave() set to null during the pass.
    std::erase(live_, nullptr);
    active_.clear();
    ++passes_;
    // Must precede the move into lastPass_. The first pass is compared with an empty list, so it
    // counts as changed only if it drew something.
    changed_ = pass_ != lastPass_;
    lastPass_ = std::move(pass_);
    pass_.clear();
    if (changed_ && logChangedPasses)
        for (const auto& c : lastPass_) EngineLog::instance().info("gui: " + describe(c));
}

// Converts the rectangle to screen pixels. The returned reference holds only until the next
// record(), which may reallocate pass_.
GuiControl& OnScreenGui::record(GuiControlKind kind, Rect rect, const std::string& text, const GuiStyle& style) {
    rect.x += origin_.x;
    rect.y += origin_.y;
    pass_.push_back({kind, rect, text, style, backgroundColor, windowId_});
    return pass_.back();
}

bool OnScreenGui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
    const Rect at = record(GuiControlKind::Button, rect, text, style).rect;
    // Takes the oldest matching press and leaves the rest: with "ok" queued twice, one "ok" button
    // returns true once, and a second such button in the same pass would get the other.
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Press& p) {
        return p.byPoint ? contains(at, p.point) : p.label == text;
    });
    if (it == active_.end()) return false;
    active_.erase(it);
    return true;
}

void OnScreenGui::Label(Rect rect, const std::string& text, const GuiStyle& style) {
    record(GuiControlKind::Label, rect, text, style);
}

std::string OnScreenGui::TextField(Rect rect, const std::string& text, const GuiStyle& style) {
    record(GuiControlKind::TextField, rect, text, style);
    return text;
}

void OnScreenGui::Box(Rect rect, const std::string& text, const GuiStyle& style) {
    record(GuiControlKind::Box, rect, text, style);
}

void OnScreenGui::Window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title) {
    Window(id, rect, content, title, skin_.window);
}

void OnScreenGui::Window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title,
                         const GuiStyle& style) {
    // record() stored the enclosing window's id; the window's own entry carries its own.
    record(GuiControlKind::Window, rect, title, style).windowId = id;
    const Vector2 origin = origin_, cursor = cursor_;
    const int outer = windowId_;
    // Origins add up when windows nest: one at (5,5) inside one at (10,10) starts at (15,15).
    origin_ = {origin_.x + rect.x, origin_.y + rect.y};
    cursor_ = {};
    windowId_ = id;
    // Restores in a destructor because content may throw; runPass() would go on with the next
    // behaviour, whose controls would otherwise be shifted.
    struct Restore {
        OnScreenGui& g;
        Vector2 origin, cursor;
        int outer;
        ~Restore() {
            g.origin_ = origin;
            g.cursor_ = cursor;
            g.windowId_ = outer;
        }
    } restore{*this, origin, cursor, outer};
    if (content) content(id);
}

// Only y advances: after a control 50 high at the top, the next starts at y 50.
Rect OnScreenGui::place(float width, float height) {
    Rect r{cursor_.x, cursor_.y, width, height};
    cursor_.y += height;
    return r;
}

bool OnScreenGui::LayoutButton(const std::string& text, float width, float height, const GuiStyle& style) {
    return Button(place(width, height), text, style);
}

std::string OnScreenGui::LayoutTextField(const std::string& text, float width, float height) {
    return TextField(place(width, height), text);
}

std::string OnScreenGui::describe(const GuiControl& c) {
    char rect[96];
    // %g leaves out trailing zeros, so a width of 200 is written as 200.
    std::snprintf(rect, sizeof rect, "(%g,%g,%g,%g)", c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    return std::string(kindName(c.kind)) + " \"" + c.text + "\" " + rect;
}

} // namespace zq
