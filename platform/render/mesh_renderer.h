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
    std::shared_ptr<Mesh> mesh;
    // The baked lightmap it samples (-1: none) and where in it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

} // namespace zq
