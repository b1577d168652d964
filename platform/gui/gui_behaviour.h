#pragma once
#include "platform/engine/component.h"

namespace zq {

// A component that draws immediate-mode controls: onGui() runs once a frame
// in the Gui phase while the component is live. A subclass that overrides
// onEnable or onDisable calls these first.
class GuiBehaviour : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    virtual void onGui() = 0;

protected:
    GuiBehaviour() = default;
    GuiBehaviour(const GuiBehaviour& o) : Component(o) {}
};

} // namespace zq
