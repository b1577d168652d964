/*
 * Builds UI meshes from vertices, quads and triangle lists. Vertices go through putVertex, which
 * overwrites an earlier mesh's storage first and appends once that is used up. Quads and streams
 * note the vertex count before adding, so their indices stay right in a mesh that already holds
 * something.
 */
#include "platform/ui/vertex_helper.h"

#include <cstring>

namespace zq {

// Compared as bytes: a vertex is stored unless the store would leave its
// memory as it is.
static_assert(sizeof(UIVertex) == 3 * 4 + 3 * 4 + 4 * 4 + 4 + 4 * 4 * 4, "UIVertex has no padding");
static_assert(sizeof(UIVertex) % 4 == 0);


void VertexHelper::putVertex(const UIVertex& v) {
    if (over_ && verts_ < mesh_.vertices.size()) {
        // Comparing bytes also tells 0 from -0, so a skipped store never loses a bit.
        if (UIVertex& old = mesh_.vertices[verts_]; std::memcmp(&old, &v, sizeof v) != 0) old = v;
    } else {
        mesh_.vertices.push_back(v);
    }
    ++verts_;
}

void VertexHelper::AddVert(Vector3 p, Color c, Vector2 uv) {
    UIVertex v;
    v.position = p;
    v.color = toColor32(c);
    v.uv0 = {uv.x, uv.y, 0, 0};
    putVertex(v);
}

void VertexHelper::quad(const Vector3 (&p)[4], Color32 c, const Vector2 (&uv)[4]) {
    const auto base = static_cast<std::uint32_t>(currentVertCount());
    UIVertex v;
    v.color = c;
    for (int k = 0; k < 4; ++k) {
        v.position = p[k];
        v.uv0 = {uv[k].x, uv[k].y, 0, 0};
        putVertex(v);
    }
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void VertexHelper::AddQuad(Rect r, Color c, Rect uv) {
    const float x1 = r.x + r.width, y1 = r.y + r.height, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    quad({{r.x, r.y, 0}, {r.x, y1, 0}, {x1, y1, 0}, {x1, r.y, 0}}, toColor32(c),
         {{uv.x, uv.y}, {uv.x, v1}, {u1, v1}, {u1, uv.y}});
}

void VertexHelper::AddGlyphQuad(Rect r, Color c, Rect uv) {
    const float x1 = r.x + r.width, y1 = r.y + r.height, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    quad({{r.x, y1, 0}, {x1, y1, 0}, {x1, r.y, 0}, {r.x, r.y, 0}}, toColor32(c),
         {{uv.x, v1}, {u1, v1}, {u1, uv.y}, {uv.x, uv.y}});
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    // The counts, not the vector sizes, bound the reading: while building over an earlier mesh the
    // vectors can still end in its old data, and this method does not settle them.
    const std::size_t nv = static_cast<std::size_t>(currentVertCount());
    const std::size_t ni = static_cast<std::size_t>(currentIndexCount());
    stream.reserve(ni);
    for (std::size_t k = 0; k < ni; ++k)
        if (std::uint32_t i = mesh_.indices[k]; i < nv) stream.push_back(mesh_.vertices[i]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    const auto base = static_cast<std::uint32_t>(currentVertCount());
    // A dangling vertex or two is kept but names no triangle.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (const UIVertex& v : stream) putVertex(v);
    // With 4 vertices present and 7 in the stream, whole is 6: indices 4 to 9 are added and vertex
    // 10 stays unused.
    for (std::uint32_t k = 0; k < whole; ++k) putIndex(base + k);
}

} // namespace zq
