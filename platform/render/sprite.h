#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/render/texture_2d.h"

#include <memory>

namespace zq {

// A rectangle of a texture (in pixels, origin at the bottom left) with its
// pivot (0..1 of the rectangle) and its nine-slice border in pixels (x left,
// y bottom, z right, w top).
class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    AssetKind kind() const override { return kKind; }

    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture2D> texture);

    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;

    Vector2 size() const { return {rect.width, rect.height}; }
};

} // namespace zq
