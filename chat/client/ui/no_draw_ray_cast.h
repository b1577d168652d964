#pragma once
#include "platform/ui/graphic.h"

namespace zq::parlo {

// An invisible graphic that takes the taps on its rectangle while its
// ray-cast flag is on: its mesh is always empty.
class NoDrawRayCast : public Graphic {
public:
    const char* typeName() const override { return "NoDrawRayCast"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

} // namespace zq::parlo
