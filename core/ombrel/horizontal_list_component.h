/*
 * Keeps a horizontal list's general spacing, its side paddings and its pair spacings. Code that
 * handles lists of either direction reads the spacings through IListComponent, while the paddings
 * need the concrete type.
 */
#pragma once
#include "core/ombrel/ilist_component.h"
#include "core/ombrel/special_spacing.h"
#include <optional>
#include <string>
#include <vector>
#include <utility>

namespace zq::OmbrelEng {

// A horizontal list with padding left and right and spacings for item pairs. Read-only once made.
class HorizontalListComponent final : public IListComponent {
public:
    static constexpr const char* TypeString = "horizontal_list";
    // The vector is taken by value and moved in, so the caller's list stays independent. Passing
    // (nullopt, 3, 4, {}) gives no general spacing, left 3, right 4 and no pairs.
    HorizontalListComponent(std::optional<float> spacing, std::optional<float> paddingLeft,
                            std::optional<float> paddingRight, std::vector<SpecialSpacing> spacialSpacings)
        : spacing_(std::move(spacing)), paddingLeft_(std::move(paddingLeft)),
          paddingRight_(std::move(paddingRight)), spacialSpacings_(std::move(spacialSpacings)) {}
    const std::optional<float>& Spacing() const override { return spacing_; }
    const std::optional<float>& PaddingLeft() const { return paddingLeft_; }
    const std::optional<float>& PaddingRight() const { return paddingRight_; }
    // Entries keep the order they were given in; duplicates are not merged.
    const std::vector<SpecialSpacing>& SpacialSpacings() const override { return spacialSpacings_; }
    const char* typeString() const override { return TypeString; }

private:
    std::optional<float> spacing_;
    std::optional<float> paddingLeft_;
    std::optional<float> paddingRight_;
    std::vector<SpecialSpacing> spacialSpacings_;
};

} // namespace zq::OmbrelEng
