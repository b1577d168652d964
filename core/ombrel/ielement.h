/*
 * Gives read access to an element's tag, id and placement, whatever its concrete kind. The virtual
 * destructor lets an element be destroyed through a pointer to this interface.
 */
#pragma once
#include "core/ombrel/anchor_x_type.h"
#include "core/ombrel/anchor_y_type.h"
#include "platform/engine/math.h"

#include <cstdint>

namespace zq::OmbrelEng {

// One element of a layout's tree.
class IElement {
public:
    virtual ~IElement() = default;
    virtual const char* typeString() const = 0;
    virtual std::uint32_t Eid() const = 0;
    virtual Vector2 Position() const = 0;
    virtual Vector2 Size() const = 0;
    virtual AnchorXType AnchorX() const = 0;
    virtual AnchorYType AnchorY() const = 0;
    virtual float Rotation() const = 0;
};

} // namespace zq::OmbrelEng
