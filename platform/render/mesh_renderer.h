#pragma once
#include "platform/engine/math.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <memory>

namespace zq {

// Draws a mesh (the one given here; the stand-in has no mesh filter).
class MeshRenderer : public Renderer {
public:
    const char* typeName() const override { return "MeshRenderer"; }
    MeshRenderer() = default;
    // A copy shares the mesh until it takes its own.
    MeshRenderer(const MeshRenderer& o)
        : Renderer(o), mesh(o.mesh), lightmapIndex(o.lightmapIndex),
          lightmapScaleOffset(o.lightmapScaleOffset) {}

    std::shared_ptr<Mesh> mesh;
    // The baked lightmap it samples (-1: none) and where in it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    // This renderer's own copy of the mesh, made on first use, so that a
    // change of its vertices leaves the other objects' mesh as it was; null
    // without a mesh.
    std::shared_ptr<Mesh> ownMesh() {
        if (mesh && mesh != own_) {
            own_ = std::make_shared<Mesh>(*mesh);
            mesh = own_;
        }
        return mesh;
    }

private:
    std::shared_ptr<Mesh> own_;
};

} // namespace zq
