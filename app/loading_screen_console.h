#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <string>

namespace zq {
class ZqUILoadingView2;
}

namespace zq::app {

// What the loading screen shows, read from its controls at the end of each
// frame and written as one short line when it changed:
// "loading screen: hint "..." bar 50% text "50%"" and the panels it opened
// ("loading screen: shows NetworkPanel"). A frame's several sends collapse
// into what the player would have seen.
class LoadingScreenConsole : public Component {
public:
    const char* typeName() const override { return "LoadingScreenConsole"; }
    Ref<ZqUILoadingView2> view;
    void lateUpdate() override;

private:
    std::string last_;
    std::string panels_;
};

} // namespace zq::app
