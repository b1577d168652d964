#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/game_object.h"

#include <memory>

namespace zq {

// A scene-object tree kept outside every scene, to be copied with
// instantiate(). The asset owns the tree.
class ObjectTemplate : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::ObjectTemplate;
    AssetKind kind() const override { return kKind; }

    std::shared_ptr<GameObject> root;
};

} // namespace zq
