/*
 * Gives a sprite its geometry: positions in units around the pivot, texture coordinates and
 * triangle indices. A polygon set through setPolygon supplies all three; otherwise they describe a
 * quad cut from rect, and the three methods must agree on its corner order. Bounds follow from
 * whichever vertices result.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

// Without a texture the sprite keeps its default rect and name. The texture is moved only after
// its name and size are read.
std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture2D> texture) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->name = texture->name;
        s->rect = Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
    s->texture = std::move(texture);
    return s;
}

Vector4 Sprite::outerUV() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {};
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

// Border x and y move the low edges in, z and w the high ones. For a 256 by 128 texture, rect (64,
// 32, 128, 64) and borders of 16, the result is (0.3125, 0.375, 0.6875, 0.625).
Vector4 Sprite::innerUV() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {};
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    return {(rect.x + border.x) / w, (rect.y + border.y) / h, (rect.x + rect.width - border.z) / w,
            (rect.y + rect.height - border.w) / h};
}

// All checks come before the assignment, so a refused polygon leaves the earlier one in place.
void Sprite::setPolygon(Polygon p) {
    if (p.uv.size() != p.vertices.size()) throw std::invalid_argument("sprite mesh: one uv per vertex");
    if (p.triangles.size() % 3 != 0) throw std::invalid_argument("sprite mesh: triangles in threes");
    for (auto i : p.triangles)
        if (i >= p.vertices.size()) throw std::invalid_argument("sprite mesh: index past the vertices");
    polygon_ = std::make_shared<const Polygon>(std::move(p));
}

std::vector<Vector2> Sprite::vertices() const {
    if (polygon_) return polygon_->vertices;
    // The pivot is a fraction of rect: 100 by 50 pixels at 100 per unit with pivot (0.5, 0.5)
    // spans (-0.5, -0.25) to (0.5, 0.25).
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    const float x0 = -pivot.x * rect.width / ppu, y0 = -pivot.y * rect.height / ppu;
    const float x1 = x0 + rect.width / ppu, y1 = y0 + rect.height / ppu;
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

std::vector<Vector2> Sprite::uv() const {
    if (polygon_) return polygon_->uv;
    Vector4 o = outerUV();
    return {{o.x, o.y}, {o.x, o.w}, {o.z, o.w}, {o.z, o.y}};
}

std::vector<std::uint16_t> Sprite::triangles() const {
    if (polygon_) return polygon_->triangles;
    return {0, 1, 2, 2, 3, 0};
}

Sprite::Bounds Sprite::bounds() const {
    auto vs = vertices();
    if (vs.empty()) return {};
    // Starts from a real vertex, since starting from zero would stretch the box to the pivot.
    Vector2 lo = vs[0], hi = vs[0];
    for (auto v : vs) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {hi.x - lo.x, hi.y - lo.y}};
}

} // namespace zq
