#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/render/texture_2d.h"

#include <cstdint>
#include <memory>
#include <vector>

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
    // Sprite pixels per world unit.
    float pixelsPerUnit = 100;

    Vector2 size() const { return {rect.width, rect.height}; }

    // Texture coordinates (0..1) of the rectangle (x min, y min, x max, y
    // max), and of the rectangle inside the border; zero without a texture.
    Vector4 outerUV() const;
    Vector4 innerUV() const;

    // The sprite's mesh in its own units (pixels over pixelsPerUnit, origin
    // at the pivot): a tight polygon when one was given, else the rectangle's
    // quad (bottom-left, top-left, top-right, bottom-right; triangles 0 1 2,
    // 2 3 0).
    struct Polygon {
        std::vector<Vector2> vertices;
        std::vector<Vector2> uv;
        std::vector<std::uint16_t> triangles;
    };
    // Sets the tight mesh; throws std::invalid_argument when the lists do not
    // match (uv per vertex, whole triangles, indices inside the vertices).
    void setPolygon(Polygon p);
    std::vector<Vector2> vertices() const;
    std::vector<Vector2> uv() const;
    std::vector<std::uint16_t> triangles() const;
    // The mesh's box in the sprite's own units: centre and size.
    struct Bounds {
        Vector2 center, size;
    };
    Bounds bounds() const;

private:
    std::shared_ptr<const Polygon> polygon_;
};

} // namespace zq
