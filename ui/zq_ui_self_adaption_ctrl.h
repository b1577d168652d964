#pragma once
#include "platform/engine/component.h"

namespace zq {

// Matches a canvas scaler by aspect ratio and hides a mask panel on tall screens.
class ZqUISelfAdaptionCtrl : public Component {
public:
    const char* typeName() const override { return "ZqUISelfAdaptionCtrl"; }
    void awake() override;
    float ratio = 0;
    bool isUIMask = false;
};

} // namespace zq
