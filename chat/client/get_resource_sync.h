#pragma once
#include "chat/client/resource_command_sync.h"
#include "chat/client/resource_manage.h"

#include <memory>
#include <string>

namespace zq::parlo {

// The chat's asset kind for an engine asset kind.
constexpr ChatAssetType chatAssetTypeOf(AssetKind k) {
    switch (k) {
    case AssetKind::Sprite:
        return ChatAssetType::Sprite;
    case AssetKind::SpriteAtlas:
        return ChatAssetType::SpriteAtlas;
    case AssetKind::ObjectTemplate:
        return ChatAssetType::GameObject;
    case AssetKind::Material:
        return ChatAssetType::Material;
    case AssetKind::TextAsset:
        return ChatAssetType::TextAsset;
    default:
        return ChatAssetType::Unknown;
    }
}

// The engine asset kind that arrives as a chat kind (Any for Unknown): the
// inverse of chatAssetTypeOf, read off it so that there is one mapping.
constexpr AssetKind engineAssetKindOf(ChatAssetType t) {
    for (AssetKind k : {AssetKind::Sprite, AssetKind::SpriteAtlas, AssetKind::ObjectTemplate, AssetKind::Material,
                        AssetKind::TextAsset})
        if (t != ChatAssetType::Unknown && chatAssetTypeOf(k) == t) return k;
    return AssetKind::Any;
}

// Loads a T (an engine asset type) from the built-in package; null when the
// package has no such T under that name.
template <class T>
class GetResourceSync : public ResourceCommandSync<std::shared_ptr<const T>> {
public:
    std::shared_ptr<const T> execute(const std::string& resName) override {
        auto asset = ResourceManage::GetResource(resName, chatAssetTypeOf(T::kKind), true);
        return asset ? asset->template as<T>() : nullptr;
    }
};

} // namespace zq::parlo
