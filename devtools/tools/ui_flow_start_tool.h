#pragma once
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <string>

namespace zq {

// Opens a first window shortly after a test scene starts, so that UI
// designers can try a window flow without scripts. A window the scripts
// never configured opens as a plain stack window that takes the touches.
class UIFlowStartTool : public Component {
public:
    const char* typeName() const override { return "UIFlowStartTool"; }
    static constexpr float kDelay = 1;

    std::string startUIName;

    void start() override;

private:
    Routine OpenAfterDelay();
};

} // namespace zq
