#pragma once
#include "platform/ui/rich_input_field.h"

namespace zq::parlo {

// The chat's text field: it takes the focus (and moves its caret) only on a
// tap released within timeThreshold seconds of the press, so that a long
// press can open the paste button instead.
class KInputField : public RichInputField {
public:
    const char* typeName() const override { return "KInputField"; }
    float timeThreshold = 1;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    double pointDownTime() const { return pointDownTime_; }

private:
    double pointDownTime_ = 0;
};

} // namespace zq::parlo
