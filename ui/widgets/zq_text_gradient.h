#pragma once
#include "platform/engine/color.h"
#include "platform/engine/ref.h"
#include "platform/ui/mesh_modifier.h"

#include <memory>
#include <vector>

namespace zq {

class Text;

// A vertical two-colour gradient per glyph, while enabled: the top edge of
// each glyph takes topColor, the bottom edge bottomColor, both at the text's
// alpha (written into the fields). Only whole glyphs (six stream vertices)
// are coloured.
class ZqTextGradient : public BaseMeshEffect {
public:
    const char* typeName() const override { return "ZqTextGradient"; }

    Color topColor{1, 1, 1, 1};
    Color bottomColor{0, 0, 0, 1};

    void awake() override;
    void ModifyMesh(VertexHelper& vh) override;

private:
    Ref<Text> text_;
    std::unique_ptr<std::vector<UIVertex>> list_;
};

} // namespace zq
