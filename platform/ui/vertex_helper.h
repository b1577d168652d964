#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <vector>

namespace zq {

struct UIVertex {
    Vector3 position;
    Color color{1, 1, 1, 1};
    Vector2 uv0;
};

// The triangles a graphic draws, as built by the graphic and then changed by
// the mesh modifiers on its object, in their order.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Collects vertices and triangles while a mesh is built.
class VertexHelper {
public:
    void Clear() {
        mesh_.vertices.clear();
        mesh_.indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }
    void AddVert(const UIVertex& v) { mesh_.vertices.push_back(v); }
    void AddVert(Vector3 p, Color c, Vector2 uv) { mesh_.vertices.push_back({p, c, uv}); }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // Four corners, bottom-left first, clockwise; two triangles.
    void AddQuad(Rect r, Color c, Rect uv = {0, 0, 1, 1});
    UIVertex& vertex(int i) { return mesh_.vertices[static_cast<std::size_t>(i)]; }
    const UIMesh& mesh() const { return mesh_; }
    UIMesh& mesh() { return mesh_; }

private:
    UIMesh mesh_;
};

} // namespace zq
