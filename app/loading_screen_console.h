#pragma once
#include "platform/engine/component.h"

#include <functional>
#include <string>
#include <vector>

namespace zq {
class ZqUILoadingView2;
class ZqUILoadingViewBase;
}

namespace zq::app {

// What a loading screen shows, read from its controls at the end of each
// frame and written as one short line when it changed:
// "loading screen: hint "..." bar 50% text "50%"" and the panels it opened
// ("loading screen: shows NetworkPanel"). A frame's several sends collapse
// into what the player would have seen. The client's screen and the
// preview's each give their readout.
class LoadingScreenConsole : public Component {
public:
    const char* typeName() const override { return "LoadingScreenConsole"; }

    struct Readout {
        std::function<bool()> alive;
        std::function<std::string()> hint;
        std::function<float()> bar;
        std::function<bool()> percentShown;
        std::function<std::string()> percent;
        // The names of the panels shown now.
        std::function<std::vector<std::string>()> panels;
    };
    // A loading screen, with the names of the panels it shows now.
    static Readout Of(ZqUILoadingViewBase& view, std::function<std::vector<std::string>()> panels);
    // The game's loading screen.
    static Readout Of(ZqUILoadingView2& view);

    // What starts each line ("loading screen", "preview screen").
    std::string label = "loading screen";
    Readout readout;
    void lateUpdate() override;

private:
    std::string last_;
    std::string panels_;
};

} // namespace zq::app
