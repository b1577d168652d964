#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/object_template.h"

#include <memory>

namespace zq::content {

// A scene's content (the ".scene.json" payload, docs/CONTENT.md): a template
// whose root's children are the scene's root objects.
class SceneAsset final : public Asset {
public:
    static constexpr const char* kKindName = "Scene";
    static AssetKind Kind();
    AssetKind kind() const override { return Kind(); }

    std::shared_ptr<ObjectTemplate> layout;
};

} // namespace zq::content
