/*
 * Carries the optional spacing of a vertical layout from its constructor to its readers. An empty
 * optional records that none was given, which is not the same as zero.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A vertical layout group. Read-only once made.
class VerticalLayoutComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "vertical_layout";
    explicit VerticalLayoutComponent(std::optional<float> spacing) : spacing_(std::move(spacing)) {}
    const std::optional<float>& Spacing() const { return spacing_; }
    const char* typeString() const override { return TypeString; }

private:
    std::optional<float> spacing_;
};

} // namespace zq::OmbrelEng
