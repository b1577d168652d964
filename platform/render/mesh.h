#pragma once
#include "platform/engine/asset.h"

namespace zq {

// What draws of a mesh need to be told apart and counted: its name, size
// and sub-meshes. No vertex data is kept.
class Mesh : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Mesh;
    AssetKind kind() const override { return kKind; }

    int vertexCount = 0;
    int subMeshCount = 1;
};

} // namespace zq
