#pragma once
#include "platform/ui/image.h"

namespace zq {

// An image control that is nine-sliced and filled at once: the stand-in draws
// it as a sliced image and keeps the fill amount (Image::fillAmount).
class SlicedFilledImage : public Image {
public:
    SlicedFilledImage() { type = ImageType::Sliced; }
    const char* typeName() const override { return "SlicedFilledImage"; }
};

} // namespace zq
