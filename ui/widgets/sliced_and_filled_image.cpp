/*
 * Builds the mesh of a sliced bar that fills from the left, replacing the base image's mesh with
 * three quads. Border sizes are turned into local units and shrunk to fit, then four x positions
 * and four u positions are chosen from the fill amount.
 */
#include "ui/widgets/sliced_and_filled_image.h"

namespace zq {

namespace {

// Borders larger together than the side they sit on share it in proportion.
void fitPair(float& a, float& b, float size) {
    float sum = a + b;
    // Both are scaled by one factor: borders of 30 and 30 on a side of 40 become 20 each.
    if (sum != 0 && size < sum) {
        a *= size / sum;
        b *= size / sum;
    }
}

} // namespace

void SlicedAndFilledImage::OnPopulateMesh(VertexHelper& vh) {
    Image::OnPopulateMesh(vh);
    const Sprite* s = activeSprite();
    if (!s || type != ImageType::Sliced) return;
    const Vector4 outer = s->outerUV(), inner = s->innerUV();
    const Rect r = GetPixelAdjustedRect();
    const float ppu = pixelsPerUnit();
    float left = s->border.x / ppu, bottom = s->border.y / ppu, right = s->border.z / ppu, top = s->border.w / ppu;
    fitPair(left, right, r.width);
    fitPair(bottom, top, r.height);
    vh.Clear();
    // Nothing is drawn for an empty width, which also keeps the division below from dividing by
    // zero.
    if (r.width <= 0) return;
    const float f = fillAmount, w = r.width;
    const float ratio = (left + right) / w;
    float xs[4], us[4];
    // With width 100 and caps of 20, the ratio is 0.4. A fill of 0.2 gives x positions 0, 10, 10,
    // 20: two half caps and an empty middle.
    if (f < ratio) {
        xs[0] = 0;
        xs[1] = xs[2] = f * 0.5f * w;
        xs[3] = f * w;
        // The active sprite's width: the assigned one may be none while an
        // override draws.
        const float a = s->rect.width > 0 ? f * w * 0.5f / s->rect.width : 0;
        us[1] = a;
        us[2] = 1 - a;
    } else {
        // With the same bar, a fill of 0.5 gives 0, 20, 30, 50.
        xs[0] = 0;
        xs[1] = left;
        xs[2] = w * f - right;
        xs[3] = w * f;
        us[1] = inner.x;
        us[2] = inner.z;
    }
    us[0] = 0;
    us[3] = outer.z;
    for (float& x : xs) x += r.x;
    for (int j = 0; j < 3; ++j)
        vh.AddQuad({xs[j], r.y, xs[j + 1] - xs[j], r.height}, color, {us[j], 0, us[j + 1] - us[j], 1});
}

} // namespace zq
