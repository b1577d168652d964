/*
 * Decides whether a ray hits an image by the opacity of the texel under it. The screen point
 * becomes a point in the image's rectangle, then a texel of the sprite, either by the sliced
 * layout or by plain scaling, and its alpha is compared with the threshold. Without an image,
 * sprite, texture or rectangle the ray counts as a hit.
 */
#include "ui/widgets/zq_irregular_raycast_mask.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

// One axis of a sliced sprite: the borders map one to one, the centre
// stretches; a centre of no width maps to its first border.
float slicedTexel(float p, float size, float lo, float hi, float origin, float extent) {
    // Example with size 200, borders of 10 and a sprite extent of 50 from origin 0: p = 5 stays 5,
    // p = 195 gives 50 - 5 = 45, and p = 100 gives 10 + 90 / 180 * 30 = 25.
    if (p < lo) return p + origin;
    if (p > size - hi) return origin + extent - (size - p);
    const float centre = size - lo - hi;
    // Also keeps the division below from dividing by zero.
    if (centre <= 0) return lo + origin;
    return lo + origin + (p - lo) / centre * (extent - lo - hi);
}

} // namespace

void ZqIrregularRaycastMask::start() { _image = gameObject().getComponent<Image>(); }

bool ZqIrregularRaycastMask::IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const {
    if (gone_) return true;
    Image* image = _image.get();
    // Covers a ray that arrives before start has stored the image.
    if (!image) image = gameObject().getComponent<Image>();
    const Sprite* sprite = image ? image->sprite.get() : nullptr;
    const RectTransform* rt = image ? image->rectTransform() : nullptr;
    if (!sprite || !sprite->texture || !rt) return true;
    const Rect r = rt->rect();
    Vector2 p = rt->screenToLocal(screenPoint);
    // The local point is measured from the pivot; this moves its origin to the rectangle's lower
    // corner. With width 100 and pivot 0.5, -50 becomes 0 and 50 becomes 100.
    p = {p.x + rt->pivot().x * r.width, p.y + rt->pivot().y * r.height};
    const Rect t = sprite->rect;
    float x, y;
    if (image->type == ImageType::Sliced) {
        const Vector4 b = sprite->border;
        x = slicedTexel(p.x, r.width, b.x, b.z, t.x, t.width);
        y = slicedTexel(p.y, r.height, b.y, b.w, t.y, t.height);
    } else {
        // A rectangle without width or height maps to the sprite's first texel on that axis
        // instead of dividing by zero.
        x = r.width > 0 ? t.x + p.x * t.width / r.width : t.x;
        y = r.height > 0 ? t.y + p.y * t.height / r.height : t.y;
    }
    // A point on the far edge would read the texel past the sprite.
    const int tx = std::clamp(static_cast<int>(std::floor(x)), static_cast<int>(t.x),
                              std::max(static_cast<int>(t.x), static_cast<int>(t.x + t.width) - 1));
    const int ty = std::clamp(static_cast<int>(std::floor(y)), static_cast<int>(t.y),
                              std::max(static_cast<int>(t.y), static_cast<int>(t.y + t.height) - 1));
    try {
        // Alpha runs from 0 to 255: at a threshold of 0.5, 127 (0.498) misses and 128 (0.502)
        // hits.
        return sprite->texture->GetPixel(tx, ty).a / 255.0f > alpahThreshold;
    } catch (const TextureNotReadableError& e) {
        EngineLog::instance().error(std::string(kNotReadable) + e.what());
        // Set so that further rays before the removal neither read the texture nor log again.
        gone_ = true;
        destroy(const_cast<ZqIrregularRaycastMask&>(*this));
        return false;
    }
}

} // namespace zq
