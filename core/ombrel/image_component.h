/*
 * Keeps a sprite name with an optional tint and direction, and is itself held by value inside
 * scroll bars. Absent values stay absent, so the reader decides what they mean.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include "core/ombrel/vector2_int.h"
#include "platform/engine/color.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// An image by sprite name, with an optional tint and direction. Read-only once made.
class ImageComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "image";
    // The type is written zq::Color because the member function Color() hides the plain name
    // inside this class.
    ImageComponent(std::string sprite, std::optional<zq::Color> color, std::optional<Vector2Int> direction)
        : sprite_(std::move(sprite)), color_(std::move(color)), direction_(std::move(direction)) {}
    const std::string& Sprite() const { return sprite_; }
    const std::optional<zq::Color>& Color() const { return color_; }
    const std::optional<Vector2Int>& Direction() const { return direction_; }
    const char* typeString() const override { return TypeString; }

private:
    std::string sprite_;
    std::optional<zq::Color> color_;
    std::optional<Vector2Int> direction_;
};

} // namespace zq::OmbrelEng
