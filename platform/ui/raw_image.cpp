/*
 * Draws the object's rectangle as one tinted quad, or nothing without a RectTransform.
 */
#include "platform/ui/raw_image.h"

#include "platform/ui/rect_transform.h"

namespace zq {

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    if (RectTransform* rt = rectTransform()) vh.AddQuad(rt->rect(), color, uvRect);
}

} // namespace zq
