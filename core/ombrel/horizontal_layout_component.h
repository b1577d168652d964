/*
 * Stores one optional spacing beside the tag that identifies the kind through IComponent. An
 * absent spacing is kept as such and not turned into 0, so readers must check first.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A horizontal layout group. Read-only once made.
class HorizontalLayoutComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "horizontal_layout";
    explicit HorizontalLayoutComponent(std::optional<float> spacing) : spacing_(std::move(spacing)) {}
    const std::optional<float>& Spacing() const { return spacing_; }
    const char* typeString() const override { return TypeString; }

private:
    std::optional<float> spacing_;
};

} // namespace zq::OmbrelEng
