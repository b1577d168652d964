#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// A debugging toggle: while one is enabled with show off, the instanced mesh
// feature draws nothing. Its on-screen button "show" (ImmediateGui, drawn
// every frame from its update) toggles show.
class TestInstance : public Component {
public:
    const char* typeName() const override { return "TestInstance"; }
    bool show = true;
    // The button's rectangle (150 x 150 at half the screen's width less 50, half its height).
    Rect buttonRect() const;
    void Toggle() { show = !show; }

    // The enabled one, or null.
    static TestInstance* instance();

    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace zq
