#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <vector>

namespace zq {

// The toolkit's vertex: what a UI shader receives per vertex. A default one
// is the toolkit's simple vertex (facing the camera, white, zero texture
// coordinates), which custom meshes start from.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;
};

// The triangles a graphic draws, as built by the graphic and then changed by
// the mesh modifiers on its object, in their order.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Collects vertices and triangles while a mesh is built. Clearing keeps the
// storage, so a helper reused for every rebuild stops allocating once it has
// seen its largest mesh.
class VertexHelper {
public:
    void Clear() {
        mesh_.vertices.clear();
        mesh_.indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }
    void AddVert(const UIVertex& v) { mesh_.vertices.push_back(v); }
    void AddVert(Vector3 p, Color c, Vector2 uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // Four corners, bottom-left first, clockwise; two triangles (0, 1, 2), (2, 3, 0).
    void AddQuad(Rect r, Color c, Rect uv = {0, 0, 1, 1});
    // A text glyph: top-left, top-right, bottom-right, bottom-left, with the
    // triangles (0, 1, 2), (2, 3, 0); in the triangle stream positions 0, 1
    // and 5 of its six lie on the top edge, 2, 3 and 4 on the bottom edge.
    void AddGlyphQuad(Rect r, Color c, Rect uv = {0, 0, 1, 1});
    UIVertex& vertex(int i) { return mesh_.vertices[static_cast<std::size_t>(i)]; }
    const UIMesh& mesh() const { return mesh_; }
    UIMesh& mesh() { return mesh_; }

    // The mesh as a triangle list: one vertex per index, in index order.
    // Fills `stream` (cleared first), reusing its storage.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Appends a triangle list: every three vertices one triangle (one or two
    // left over are kept as vertices of no triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

private:
    UIMesh mesh_;
};

} // namespace zq
