#pragma once
#include "core/ombrel/icomponent.h"
#include <string>

namespace zq::OmbrelEng {

// Marks an element as an input field.
class InputFieldComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "inputfield";
    InputFieldComponent() = default;
    const char* typeString() const override { return TypeString; }
};

} // namespace zq::OmbrelEng
