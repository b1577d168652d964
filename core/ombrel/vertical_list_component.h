/*
 * Holds the spacing, paddings and pair spacings of a vertical list, moved in by the constructor
 * and read through const references that live as long as the component. An empty optional records
 * that no value was given, as distinct from zero.
 */
#pragma once
#include "core/ombrel/ilist_component.h"
#include "core/ombrel/special_spacing.h"
#include <optional>
#include <string>
#include <vector>
#include <utility>

namespace zq::OmbrelEng {

// A vertical list with padding above and below and spacings for item pairs. Read-only once made.
class VerticalListComponent final : public IListComponent {
public:
    static constexpr const char* TypeString = "vertical_list";
    VerticalListComponent(std::optional<float> spacing, std::optional<float> paddingTop,
                          std::optional<float> paddingBottom, std::vector<SpecialSpacing> spacialSpacings)
        : spacing_(std::move(spacing)), paddingTop_(std::move(paddingTop)),
          paddingBottom_(std::move(paddingBottom)), spacialSpacings_(std::move(spacialSpacings)) {}
    const std::optional<float>& Spacing() const override { return spacing_; }
    const std::optional<float>& PaddingTop() const { return paddingTop_; }
    const std::optional<float>& PaddingBottom() const { return paddingBottom_; }
    // Like Spacing, this overrides the list interface, so code holding only an IListComponent can
    // read it; the paddings are declared here without override.
    const std::vector<SpecialSpacing>& SpacialSpacings() const override { return spacialSpacings_; }
    const char* typeString() const override { return TypeString; }

private:
    std::optional<float> spacing_;
    std::optional<float> paddingTop_;
    std::optional<float> paddingBottom_;
    std::vector<SpecialSpacing> spacialSpacings_;
};

} // namespace zq::OmbrelEng
