#pragma once
#include "core/ombrel/icomponent.h"
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A mask shaped by a sprite. Read-only once made.
class MaskComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "mask";
    explicit MaskComponent(std::string sprite) : sprite_(std::move(sprite)) {}
    const std::string& Sprite() const { return sprite_; }
    const char* typeString() const override { return TypeString; }

private:
    std::string sprite_;
};

} // namespace zq::OmbrelEng
