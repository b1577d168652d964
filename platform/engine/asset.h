#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace zq {

// The kinds of loaded content. Each kind is a class deriving from Asset;
// Texture is the base of Texture2D, Cubemap and RenderTexture. Beyond the
// built-in values, a toolkit adds kinds by name (registerAssetKind).
enum class AssetKind {
    Any,
    ObjectTemplate,
    Texture,
    Texture2D,
    Cubemap,
    Sprite,
    SpriteAtlas,
    AudioClip,
    VideoClip,
    Material,
    TextAsset,
    RichTextSpriteAsset,
    Shader,
    RenderTexture,
    Mesh,
};
// "ObjectTemplate", "Texture2D", ...; the same names the content catalog uses.
const char* assetKindName(AssetKind k);
// The kind of a name, or Any for an unknown name (check with knownAssetKind).
AssetKind assetKindFromName(const std::string& name);
bool knownAssetKind(const std::string& name);
// The kind of a name a toolkit adds (a value after the built-in ones); a
// built-in name gives its own value, and a name registered before the same
// kind again, for the rest of the process. Throws std::invalid_argument for
// an empty name or "Any".
AssetKind registerAssetKind(const std::string& name);

// Loaded content: owned by whoever loaded it (a content handle, the built-in
// resources' caller) through shared ownership, never by the scene graph.
class Asset {
public:
    virtual ~Asset() = default;
    virtual AssetKind kind() const = 0;
    // True when this asset is of kind k or of a kind derived from it
    // (a Texture2D is a Texture; everything is Any).
    bool isKindOf(AssetKind k) const;

    std::string name;
};

// Exactly T: a Texture2D is not exactly a Texture.
template <class T>
std::shared_ptr<T> exactAs(const std::shared_ptr<Asset>& a) {
    if (!a || a->kind() != T::kKind) return nullptr;
    return std::static_pointer_cast<T>(a);
}
// T or any kind derived from it.
template <class T>
std::shared_ptr<T> kindAs(const std::shared_ptr<Asset>& a) {
    return std::dynamic_pointer_cast<T>(a);
}

} // namespace zq
