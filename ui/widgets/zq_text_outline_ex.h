#pragma once
#include "platform/ui/mesh_modifier.h"

#include <memory>
#include <vector>

namespace zq {

class Material;

// Grows every glyph quad of its text by the outline width on each side, its
// texture coordinates in proportion, and hands the outline shader the
// glyph's own texture rectangle in uv1 (minimum) and uv2 (maximum). It runs
// whenever its text is rebuilt, enabled or not. The width comes from the
// material's "_OutlineWidth" when the component starts (init).
class ZqTextOutlineEx : public BaseMeshEffect {
public:
    const char* typeName() const override { return "ZqTextOutlineEx"; }

    int OutlineWidth = 0;
    std::shared_ptr<Material> OutlineMaterial;

    void start() override { init(); }
    // Gives the text the outline material, takes its width, opens the
    // canvas's uv1 and uv2 channels and asks for a rebuild.
    void init();
    // Asks the text for a rebuild.
    void _Refresh();
    void ModifyMesh(VertexHelper& vh) override;

    // The working list, one for every outline: rebuilds never overlap.
    static std::vector<UIVertex>& vertexList();
    // The expansion of a triangle list, in place; one or two vertices past
    // the last whole triangle stay as they are.
    static void Expand(std::vector<UIVertex>& list, int width);
};

} // namespace zq
