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
//
// A helper made over an earlier mesh builds in that mesh's storage and
// stores only the vertices and indices that differ from the ones they land
// on: a rebuild that comes out the same reads the old mesh and writes none
// of it back, which for large windows rebuilt each frame is most of the
// memory traffic. Everything reads the same as a helper built from empty.
class VertexHelper {
public:
    VertexHelper() = default;
    explicit VertexHelper(UIMesh&& over) : mesh_(std::move(over)), over_(true) {}

    void Clear() {
        if (over_) {
            verts_ = indices_ = 0;
            return;
        }
        mesh_.vertices.clear();
        mesh_.indices.clear();
    }
    int currentVertCount() const {
        return static_cast<int>(over_ ? verts_ : mesh_.vertices.size());
    }
    int currentIndexCount() const {
        return static_cast<int>(over_ ? indices_ : mesh_.indices.size());
    }
    void AddVert(const UIVertex& v) { putVertex(v); }
    void AddVert(Vector3 p, Color c, Vector2 uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        putIndex(a);
        putIndex(b);
        putIndex(c);
    }
    // Four corners, bottom-left first, clockwise; two triangles (0, 1, 2), (2, 3, 0).
    void AddQuad(Rect r, Color c, Rect uv = {0, 0, 1, 1});
    // A text glyph: top-left, top-right, bottom-right, bottom-left, with the
    // triangles (0, 1, 2), (2, 3, 0); in the triangle stream positions 0, 1
    // and 5 of its six lie on the top edge, 2, 3 and 4 on the bottom edge.
    void AddGlyphQuad(Rect r, Color c, Rect uv = {0, 0, 1, 1});
    UIVertex& vertex(int i) { return mesh_.vertices[static_cast<std::size_t>(i)]; }
    const UIMesh& mesh() const {
        settle();
        return mesh_;
    }
    UIMesh& mesh() {
        settle();
        return mesh_;
    }
    // The built mesh, for the caller to keep (and to build over next time).
    UIMesh take() {
        settle();
        return std::move(mesh_);
    }

    // The mesh as a triangle list: one vertex per index, in index order.
    // Fills `stream` (cleared first), reusing its storage.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Appends a triangle list: every three vertices one triangle (one or two
    // left over are kept as vertices of no triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

private:
    void putVertex(const UIVertex& v);
    void putIndex(std::uint32_t i) {
        if (over_ && indices_ < mesh_.indices.size()) {
            if (std::uint32_t& old = mesh_.indices[indices_]; old != i) old = i;
        } else {
            mesh_.indices.push_back(i);
        }
        ++indices_;
    }
    void quad(const Vector3 (&p)[4], Color32 c, const Vector2 (&uv)[4]);
    // Ends building over the old storage: what lies past the new mesh goes.
    void settle() const {
        if (!over_) return;
        mesh_.vertices.resize(verts_);
        mesh_.indices.resize(indices_);
        over_ = false;
    }

    // mutable: the const readers settle the mesh first, which changes no value it holds.
    mutable UIMesh mesh_;
    mutable bool over_ = false;
    // While over an earlier mesh: how much of its storage the new mesh fills.
    std::size_t verts_ = 0, indices_ = 0;
};

} // namespace zq
