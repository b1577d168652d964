#pragma once
#include "core/ombrel/image_component.h"
#include "core/ombrel/iscrollbar_component.h"
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A vertical scroll bar drawn with its image. Read-only once made.
class VerticalScrollbarComponent final : public IScrollbarComponent {
public:
    static constexpr const char* TypeString = "vertical_scrollbar";
    explicit VerticalScrollbarComponent(ImageComponent image) : image_(std::move(image)) {}
    const ImageComponent& Image() const override { return image_; }
    const char* typeString() const override { return TypeString; }

private:
    ImageComponent image_;
};

} // namespace zq::OmbrelEng
