#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <vector>

namespace zq {

// What draws of a mesh need to be told apart and counted: its name, size
// and sub-meshes. Vertex data is kept only for meshes that carry it (one
// read from a template with its vertices): positions, colours and second
// texture coordinates, which shaders use for per-object patterns.
class Mesh : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Mesh;
    AssetKind kind() const override { return kKind; }

    int vertexCount = 0;
    int subMeshCount = 1;

    std::vector<Vector3> vertices;
    // Empty, or one per vertex.
    std::vector<Color32> colors;
    std::vector<Vector2> uv2;

    // Sets the vertices and the count with them; colours and UVs are dropped.
    void setVertices(std::vector<Vector3> v) {
        vertices = std::move(v);
        vertexCount = static_cast<int>(vertices.size());
        colors.clear();
        uv2.clear();
    }
};

} // namespace zq
