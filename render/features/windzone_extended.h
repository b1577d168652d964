#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <string>

namespace zq {

class WindZone;

// Publishes the horizontal heading of the object as a global wind vector:
// x is the signed angle, in radians, from the world's forward (negative
// towards +x); the other components are left as they are.
class WindzoneExtended : public Component {
public:
    const char* typeName() const override { return "WindzoneExtended"; }
    WindzoneExtended() = default;
    WindzoneExtended(const WindzoneExtended& o)
        : Component(o), zone(o.zone), _windVector(o._windVector), shaderProp(o.shaderProp) {}

    Ref<WindZone> zone;
    Vector4 _windVector{0, 0, 0, 0};
    std::string shaderProp = "_WindZone_Vector";

    void update() override;
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
