#include "platform/ui/vertex_helper.h"

namespace zq {

void VertexHelper::AddVert(Vector3 p, Color c, Vector2 uv) {
    UIVertex v;
    v.position = p;
    v.color = toColor32(c);
    v.uv0 = {uv.x, uv.y, 0, 0};
    mesh_.vertices.push_back(v);
}

void VertexHelper::AddQuad(Rect r, Color c, Rect uv) {
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    AddVert({r.x, r.y, 0}, c, {uv.x, uv.y});
    AddVert({r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height});
    AddVert({r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height});
    AddVert({r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y});
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void VertexHelper::AddGlyphQuad(Rect r, Color c, Rect uv) {
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    AddVert({r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height});
    AddVert({r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height});
    AddVert({r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y});
    AddVert({r.x, r.y, 0}, c, {uv.x, uv.y});
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(mesh_.indices.size());
    for (std::uint32_t i : mesh_.indices)
        if (i < mesh_.vertices.size()) stream.push_back(mesh_.vertices[i]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    // A dangling vertex or two is kept but names no triangle.
    std::size_t whole = stream.size() - stream.size() % 3;
    mesh_.vertices.insert(mesh_.vertices.end(), stream.begin(), stream.end());
    for (std::uint32_t k = 0; k < whole; ++k) mesh_.indices.push_back(base + k);
}

} // namespace zq
