#pragma once
#include "platform/ui/image.h"

namespace zq {

// An image control that is nine-sliced and filled at once.
class SlicedFilledImage : public Image {
public:
    const char* typeName() const override { return "SlicedFilledImage"; }
    float fillAmount = 1;
};

} // namespace zq
