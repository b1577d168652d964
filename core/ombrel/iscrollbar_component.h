#pragma once
#include "core/ombrel/icomponent.h"

namespace zq::OmbrelEng {

class ImageComponent;

// A scroll bar, drawn with the image it carries.
class IScrollbarComponent : public IComponent {
public:
    virtual const ImageComponent& Image() const = 0;
};

} // namespace zq::OmbrelEng
