#pragma once
#include "core/ombrel/icomponent.h"
#include "core/ombrel/special_spacing.h"

#include <optional>
#include <vector>

namespace zq::OmbrelEng {

// A list of items with one spacing and spacings for named item pairs.
class IListComponent : public IComponent {
public:
    virtual const std::optional<float>& Spacing() const = 0;
    virtual const std::vector<SpecialSpacing>& SpacialSpacings() const = 0;
};

} // namespace zq::OmbrelEng
