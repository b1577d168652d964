#pragma once
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <memory>

namespace zq {

// A renderer of a skinned mesh. The stand-in poses nothing: a bake copies
// the bind pose and counts itself, so that per-frame bakes can be checked.
class SkinnedMeshRenderer : public Renderer {
public:
    const char* typeName() const override { return "SkinnedMeshRenderer"; }
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& o) : Renderer(o), sharedMesh(o.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;
    // Bakes made since the renderer was made.
    int bakes = 0;

    // Writes the current pose into into (left empty without a mesh).
    void BakeMesh(Mesh& into) {
        ++bakes;
        if (!sharedMesh) {
            into.setVertices({});
            return;
        }
        into.setVertices(sharedMesh->vertices);
        into.vertexCount = sharedMesh->vertexCount;
        into.subMeshCount = sharedMesh->subMeshCount;
    }
};

} // namespace zq
