#pragma once
#include "platform/engine/asset.h"
#include "platform/render/sprite.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

// Named sprites cut from one texture.
class SpriteAtlas : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::SpriteAtlas;
    AssetKind kind() const override { return kKind; }

    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const {
        auto it = sprites.find(spriteName);
        return it == sprites.end() ? nullptr : it->second;
    }
    std::size_t spriteCount() const { return sprites.size(); }

    std::shared_ptr<Texture2D> texture;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
};

} // namespace zq
