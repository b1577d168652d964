/*
 * Replaces an image's quad with the mesh of its active sprite. ModifyMesh checks its preconditions
 * first and returns with the incoming mesh untouched when one fails; only then does it clear the
 * helper and write the sprite's vertices and triangles.
 */
#include "ui/widgets/zq_polygon_image.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace zq {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void ZqPolygonImage::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (!rectTransform_) rectTransform_ = gameObject().getComponent<RectTransform>();
    if (!image_) image_ = gameObject().getComponent<Image>();
    Image* image = image_.get();
    RectTransform* rt = rectTransform_.get();
    if (!image || !rt || image->type != ImageType::Simple) return;
    const Sprite* s = image->activeSprite();
    if (!s || vh.currentVertCount() != 4) return;
    const auto triangles = s->triangles();
    if (triangles.size() == 6) return;
    const auto vertices = s->vertices();
    const auto uvs = s->uv();
    // This has to come before vh.Clear(), since after it there would be no quad left to keep.
    for (auto i : triangles)
        if (i >= vertices.size() || i >= uvs.size()) return;
    const Rect r = rt->rect();
    const Sprite::Bounds b = s->bounds();
    const Color32 c = toColor32(image->color);
    vh.Clear();
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        UIVertex v{};
        v.normal = {};
        v.tangent = {};
        // Place of the vertex in the sprite's bounds as a fraction from 0 to 1: with centre 0 and
        // width 2, x = -1 gives 0 and x = 0.5 gives 0.75. A zero-sized axis takes the middle,
        // which avoids dividing by zero.
        const float tx = b.size.x != 0 ? (vertices[k].x - b.center.x) / b.size.x + 0.5f : 0.5f;
        const float ty = b.size.y != 0 ? (vertices[k].y - b.center.y) / b.size.y + 0.5f : 0.5f;
        v.position = {lerp(r.x, r.x + r.width, tx), lerp(r.y, r.y + r.height, ty), 0};
        v.color = c;
        v.uv0 = {uvs[k].x, uvs[k].y, 0, 0};
        vh.AddVert(v);
    }
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) vh.AddTriangle(triangles[k], triangles[k + 1], triangles[k + 2]);
}

} // namespace zq
