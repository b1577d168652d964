#pragma once
#include "platform/ui/graphic.h"

namespace zq {

// An invisible rectangle that catches pointer events: it draws nothing and
// never asks for a rebuild.
class ZqNoDrawingRayCast : public Graphic {
public:
    const char* typeName() const override { return "ZqNoDrawingRayCast"; }
    void SetMaterialDirty() override {}
    void SetVerticesDirty() override {}

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

} // namespace zq
