#pragma once

namespace zq::OmbrelEng {

// One typed component of a layout element; the tag names its kind.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual const char* typeString() const = 0;
};

} // namespace zq::OmbrelEng
