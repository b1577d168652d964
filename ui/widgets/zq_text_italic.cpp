/*
 * Slants a text mesh by shifting vertices 0, 1 and 5 of each group of six, the glyph's top
 * corners, along x.
 */
#include "ui/widgets/zq_text_italic.h"

namespace zq {

void ZqTextItalic::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (!list_) list_ = std::make_unique<std::vector<UIVertex>>();
    auto& list = *list_;
    vh.GetUIVertexStream(list);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::size_t k = i % 6; k == 0 || k == 1 || k == 5) list[i].position.x += italicOffset;
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

} // namespace zq
