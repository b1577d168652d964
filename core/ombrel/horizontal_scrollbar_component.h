#pragma once
#include "core/ombrel/image_component.h"
#include "core/ombrel/iscrollbar_component.h"
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A horizontal scroll bar drawn with its image. Read-only once made.
class HorizontalScrollbarComponent final : public IScrollbarComponent {
public:
    static constexpr const char* TypeString = "horizontal_scrollbar";
    explicit HorizontalScrollbarComponent(ImageComponent image) : image_(std::move(image)) {}
    const ImageComponent& Image() const override { return image_; }
    const char* typeString() const override { return TypeString; }

private:
    ImageComponent image_;
};

} // namespace zq::OmbrelEng
