/*
 * Builds the disc as vertex 0 at the pivot and vertices 1 to segementCount on the rim, then joins
 * neighbouring rim vertices to the centre.
 */
#include "chat/client/ui/circle_image.h"

#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq::parlo {

void CircleImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt || segementCount < 1) return;
    Rect r = rt->rect();
    float w = r.width, h = r.height;
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(w > 0) || !(h > 0)) return;
    Vector2 p = rt->pivot();
    // Without a usable texture these stay 0, so all vertices share one texture coordinate.
    float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
        uMin = sprite->rect.x / tw;
        vMin = sprite->rect.y / th;
        uMax = (sprite->rect.x + sprite->rect.width) / tw;
        vMax = (sprite->rect.y + sprite->rect.height) / th;
    }
    float uc = (uMin + uMax) / 2, vc = (vMin + vMax) / 2;
    // The nearest edge limits the radius: 100 by 60 with a centred pivot gives min(50, 30) = 30. A
    // pivot on an edge gives 0.
    float radius = std::min(w * std::min(p.x, 1 - p.x), h * std::min(p.y, 1 - p.y));
    // Vertex colours are 8 bits a channel.
    Color c = toColor(toColor32(color));
    vh.AddVert({0, 0, 0}, c, {uc, vc});
    for (int i = 0; i < segementCount; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segementCount);
        float x = radius * std::cos(a), y = radius * std::sin(a);
        vh.AddVert({x, y, 0}, c, {uc + (uMax - uMin) / w * x, vc + (vMax - vMin) / h * y});
    }
    for (int i = 1; i < segementCount; ++i)
        vh.AddTriangle(static_cast<std::uint32_t>(i), 0, static_cast<std::uint32_t>(i + 1));
    // Closes the ring from the last rim vertex back to the first.
    vh.AddTriangle(static_cast<std::uint32_t>(segementCount), 0, 1);
}

} // namespace zq::parlo
