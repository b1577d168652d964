#pragma once
#include "platform/ui/mesh_modifier.h"

#include <memory>
#include <vector>

namespace zq {

// Slants every glyph while enabled by moving its top edge sideways by
// italicOffset (positive leans right).
class ZqTextItalic : public BaseMeshEffect {
public:
    const char* typeName() const override { return "ZqTextItalic"; }

    float italicOffset = 0;

    void ModifyMesh(VertexHelper& vh) override;

private:
    std::unique_ptr<std::vector<UIVertex>> list_;
};

} // namespace zq
