/*
 * Stores two independent optional spacings for a grid and returns them by const reference. Code
 * holding an IComponent learns the kind from the tag before casting down to read them.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A grid layout group. Read-only once made.
class GridLayoutComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "grid_layout";
    GridLayoutComponent(std::optional<float> spacingX, std::optional<float> spacingY)
        : spacingX_(std::move(spacingX)), spacingY_(std::move(spacingY)) {}
    const std::optional<float>& SpacingX() const { return spacingX_; }
    const std::optional<float>& SpacingY() const { return spacingY_; }
    const char* typeString() const override { return TypeString; }

private:
    // Either one may be absent while the other is set.
    std::optional<float> spacingX_;
    std::optional<float> spacingY_;
};

} // namespace zq::OmbrelEng
