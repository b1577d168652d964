#pragma once
#include "core/ombrel/icomponent.h"
#include <string>

namespace zq::OmbrelEng {

// Marks an element as a canvas of its own.
class CanvasComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "canvas";
    CanvasComponent() = default;
    const char* typeString() const override { return TypeString; }
};

} // namespace zq::OmbrelEng
