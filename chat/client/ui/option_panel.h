#pragma once
#include "platform/engine/component.h"

#include <functional>

namespace zq::parlo {

// The option panel a long press opens next to a message: Translate and Copy,
// on the upper and on the lower background (the window shows one of them).
// Button labels are 32 high for a Simplified Chinese user, 22 otherwise.
class OptionPanel : public Component {
public:
    const char* typeName() const override { return "OptionPanel"; }
    std::function<void()> translateHandle;
    std::function<void()> CopyHandle;

    void awake() override;
};

} // namespace zq::parlo
