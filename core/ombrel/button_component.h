#pragma once
#include "core/ombrel/icomponent.h"
#include <string>

namespace zq::OmbrelEng {

// Marks an element as a button.
class ButtonComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "button";
    ButtonComponent() = default;
    const char* typeString() const override { return TypeString; }
};

} // namespace zq::OmbrelEng
