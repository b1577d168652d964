/*
 * Recolours a text mesh through its triangle stream, which is read into a buffer reused between
 * calls and written back.
 */
#include "ui/widgets/zq_text_gradient.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace zq {

void ZqTextGradient::awake() { text_ = gameObject().getComponent<Text>(); }

void ZqTextGradient::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (Text* t = text_.get()) topColor.a = bottomColor.a = t->color.a;
    if (!list_) list_ = std::make_unique<std::vector<UIVertex>>();
    auto& list = *list_;
    vh.GetUIVertexStream(list);
    const Color32 top = toColor32(topColor), bottom = toColor32(bottomColor);
    // Of a glyph's six vertices, 0, 1 and 5 are top corners and 2, 3 and 4 bottom ones, as its two
    // triangles share a diagonal.
    for (std::size_t i = 0; i + 6 <= list.size(); i += 6) {
        list[i].color = list[i + 1].color = list[i + 5].color = top;
        list[i + 2].color = list[i + 3].color = list[i + 4].color = bottom;
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

} // namespace zq
