/*
 * Turns an image's rectangle, colour and sprite into quads for its mesh. OnPopulateMesh picks one
 * path from the type: a grid of up to nine quads for a sliced sprite, a cut quad for a fill, or
 * else one quad that may be narrowed to the sprite's aspect. pixelsPerUnit converts sprite pixels
 * to canvas units for the borders. SamePopulateInputs must list the inputs those paths read, so a
 * new input in OnPopulateMesh has to be compared there too.
 */
#include "platform/ui/image.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <typeinfo>

namespace zq {

// A missing or non-positive setting on either side counts as 100, so the result is above zero and
// callers may divide by it. A sprite at 200 on a reference of 100 gives 2, and a 20 pixel border
// is then 10 units wide.
float Image::pixelsPerUnit() const {
    const Sprite* s = activeSprite();
    float spritePpu = s && s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    const Canvas* c = canvas();
    float reference = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100;
    return spritePpu / reference;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Sprite* sprite = activeSprite();
    if (type == ImageType::Sliced && sprite) {
        const float ppu = pixelsPerUnit();
        Vector4 b = sprite->border * (1 / ppu);
        float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        // A rectangle smaller than its borders shrinks them proportionally.
        if (b.x + b.z > r.width && b.x + b.z > 0) xs[1] = xs[2] = r.x + r.width * b.x / (b.x + b.z);
        // With borders of 30 and 10 in a height of 20, both cuts land at 20 * 30 / 40 = 15, which
        // leaves the middle row empty.
        if (b.y + b.w > r.height && b.y + b.w > 0) ys[1] = ys[2] = r.y + r.height * b.y / (b.y + b.w);
        const Vector4 pb = sprite->border;
        // Texture cuts use the unscaled border, in pixels over the sprite's size: 20 of 100 pixels
        // cuts at 0.2, whatever the scale on the canvas.
        float us[4] = {0, sprite->size().x > 0 ? pb.x / sprite->size().x : 0,
                       sprite->size().x > 0 ? 1 - pb.z / sprite->size().x : 1, 1};
        float vs[4] = {0, sprite->size().y > 0 ? pb.y / sprite->size().y : 0,
                       sprite->size().y > 0 ? 1 - pb.w / sprite->size().y : 1, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                vh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, color,
                           {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
            }
        return;
    }
    if (type == ImageType::Filled) {
        float a = std::clamp(fillAmount, 0.0f, 1.0f);
        if (a <= 0) return;
        Rect q = r, uv{0, 0, 1, 1};
        if (fillMethod == FillMethod::Horizontal) {
            q.width = r.width * a;
            uv.width = a;
            // The quad and its texture are cut from the same end: at 0.25 of a width of 200, the
            // quad starts 150 in and the texture at 0.75.
            if (fillOrigin == 1) {
                q.x = r.x + r.width - q.width;
                uv.x = 1 - a;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            q.height = r.height * a;
            uv.height = a;
            if (fillOrigin == 1) {
                q.y = r.y + r.height - q.height;
                uv.y = 1 - a;
            }
        }
        vh.AddQuad(q, color, uv);
        return;
    }
    if (preserveAspect && sprite && sprite->size().x > 0 && sprite->size().y > 0) {
        float ar = sprite->size().x / sprite->size().y;
        // A square sprite in 200 by 100 becomes 100 wide and moves 50 to the right, which centres
        // it.
        if (r.width / std::max(r.height, 1e-6f) > ar) {
            float w = r.height * ar;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / ar;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    vh.AddQuad(r, color);
}

bool Image::SamePopulateInputs(const Rect& rect) {
    if (typeid(*this) != typeid(Image) || type == ImageType::Sliced || (preserveAspect && activeSprite()))
        return false;
    MeshInputs& m = meshInputs_;
    const bool hasRect = rectTransform() != nullptr;
    // Only a filled image reads its fill fields.
    const bool filled = type == ImageType::Filled;
    const bool same = m.rect == rect && m.color == color && m.type == type && m.hasRect == hasRect &&
                      (!filled || (m.fillAmount == fillAmount && m.fillOrigin == fillOrigin &&
                                   m.fillMethod == fillMethod));
    if (same) return true;
    m = {rect, color, fillAmount, fillOrigin, type, fillMethod, hasRect};
    return false;
}

} // namespace zq
