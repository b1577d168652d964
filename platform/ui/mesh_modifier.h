#pragma once
#include "platform/engine/component.h"
#include "platform/ui/vertex_helper.h"

namespace zq {

// A component that changes the mesh of the graphic on its object after the
// graphic has built it (outlines, gradients, skews...). Modifiers run in the
// order of the object's components, each whether enabled or not: a modifier
// that should rest while disabled checks that itself.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Colours every vertex by a vertical blend: bottom colour at the lowest
// vertex, top colour at the highest (multiplied into the vertex colour).
class VerticalGradient : public BaseMeshEffect {
public:
    const char* typeName() const override { return "VerticalGradient"; }
    Color top{1, 1, 1, 1};
    Color bottom{1, 1, 1, 1};
    void ModifyMesh(VertexHelper& vh) override;
};

} // namespace zq
