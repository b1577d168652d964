/*
 * Builds the mesh of a disc or ring from the rectangle cached at the last size change.
 * OnPopulateMesh sets the texture scale and bounds that addVert reads, so that must come before
 * the first vertex. It then places rim vertices at equal angles and joins them with triangles,
 * adding extra ones to close a full circle.
 */
#include "ui/widgets/zq_ui_circle_image.h"

#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zq {

void ZqUICircleImage::awake() { OnRectTransformDimensionsChange(); }

void ZqUICircleImage::OnRectTransformDimensionsChange() {
    _rect = GetPixelAdjustedRect();
    Thickness = std::clamp(Thickness, 0.0f, _rect.width * 0.5f);
}

void ZqUICircleImage::addVert(VertexHelper& vh, float x, float y) {
    // Keeps the texture coordinates inside the sprite's outer rectangle even when rounding puts a
    // rim point just past the edge.
    x = std::clamp(x, _rectXMin, _rectXMax);
    y = std::clamp(y, _rectYMin, _rectYMax);
    _tmpVert.position = {x, y, 0};
    _tmpVert.uv0 = {_uvMinX + _uvScaleX * (x - _rectXMin), _uvMinY + _uvScaleY * (y - _rectYMin), 0, 0};
    vh.AddVert(_tmpVert);
}

void ZqUICircleImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const float w = _rect.width, h = _rect.height;
    // The closing triangle names vertex 1, which a circle of no segments
    // lacks; an empty rectangle has no texture scale.
    if (Segements < 1 || w <= 0 || h <= 0) return;
    _tmpVert.color = toColor32(color);
    const Sprite* s = activeSprite();
    const Vector4 outer = s ? s->outerUV() : Vector4{};
    _uvMinX = outer.x;
    _uvMinY = outer.y;
    _uvScaleX = (outer.z - outer.x) / w;
    _uvScaleY = (outer.w - outer.y) / h;
    _rectXMin = _rect.x;
    _rectXMax = _rect.x + w;
    _rectYMin = _rect.y;
    _rectYMax = _rect.y + h;

    // With 20 segments, a FillPercent of 0.52 gives ceil(10.4) = 11 rim points, which span 10
    // segments.
    const int n = static_cast<int>(std::ceil(FillPercent * static_cast<float>(Segements)));
    const float radius = std::min(w, h) * 0.5f;
    // The rectangle's centre relative to its pivot.
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{CenterPivot, CenterPivot};
    // In a 100 by 60 rectangle, a pivot of (0, 0) puts the centre at (50, 30); a pivot of (0.5,
    // 0.5) puts it at (0, 0).
    const float cx = (CenterPivot - pivot.x) * w, cy = (CenterPivot - pivot.y) * h;
    const float step = 6.2831855f / static_cast<float>(Segements);
    const bool whole = FillPercent == 1;
    if (Fill) {
        addVert(vh, cx, cy);
        for (int k = 0; k < n; ++k) {
            const float a = static_cast<float>(k) * step;
            addVert(vh, cx + radius * std::cos(a), cy + radius * std::sin(a));
        }
        // Vertex 0 is the centre and the rim points are 1 to n, so the loop makes n - 1 triangles.
        for (int k = 1; k < n; ++k)
            vh.AddTriangle(static_cast<std::uint32_t>(k), 0, static_cast<std::uint32_t>(k + 1));
        if (whole && n > 0) vh.AddTriangle(static_cast<std::uint32_t>(n), 0, 1);
        return;
    }
    const float inner = radius - Thickness;
    for (int k = 0; k < n; ++k) {
        const float a = static_cast<float>(k) * step, c = std::cos(a), sn = std::sin(a);
        // Each angle adds an inner vertex at index 2k and an outer one at 2k + 1; the triangle
        // indices below rely on this order.
        addVert(vh, cx + inner * c, cy + inner * sn);
        addVert(vh, cx + radius * c, cy + radius * sn);
    }
    for (int k = 0; k + 1 < n; ++k) {
        const auto i = static_cast<std::uint32_t>(2 * k);
        vh.AddTriangle(i + 1, i, i + 3);
        vh.AddTriangle(i, i + 2, i + 3);
    }
    if (whole && n > 0) {
        // For n = 20 the last pair is 38 (inner) and 39 (outer), and the two triangles join it to
        // the first pair, 0 and 1.
        const auto last = static_cast<std::uint32_t>(2 * n);
        vh.AddTriangle(last - 1, last - 2, 1);
        vh.AddTriangle(last - 2, 0, 1);
    }
}

} // namespace zq
