#pragma once

namespace zq {

class Engine;

// The developers' "ui_flow" scene: a window manager with two windows whose
// buttons a UIFlowTool wires (the home window opens the bag and closes
// itself, or shows and hides its hint; the bag closes or goes back home),
// and a UIFlowStartTool that opens the home window after a second. The
// buttons, 200 x 80, sit one above the other at the screen's centre: the
// first 100 units above it, the next at it, the third 100 below.
class UIFlowDevScene {
public:
    static constexpr const char* kName = "ui_flow";
    static constexpr const char* kHome = "UIFlow_Home";
    static constexpr const char* kBag = "UIFlow_Bag";

    static void Register(Engine& engine);
    // Builds the scene's objects into the active scene.
    static void Build();
};

} // namespace zq
