#pragma once
#include "platform/render/sprite_atlas.h"

#include <string>
#include <vector>

namespace zq {

// The sprites a rich text can name in its sprite tags: by name, or by index
// into the asset's table (its sprites in the order the asset lists them;
// without a table, the atlas's names in their sorted order).
class RichTextSpriteAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::RichTextSpriteAsset;
    AssetKind kind() const override { return kKind; }

    std::shared_ptr<SpriteAtlas> sprites;
    std::vector<std::string> table;

    // Null when the index or the name finds no sprite.
    const Sprite* spriteAt(int index) const {
        if (!sprites || index < 0) return nullptr;
        if (!table.empty()) {
            if (static_cast<std::size_t>(index) >= table.size()) return nullptr;
            return sprites->GetSprite(table[static_cast<std::size_t>(index)]).get();
        }
        if (static_cast<std::size_t>(index) >= sprites->sprites.size()) return nullptr;
        auto it = sprites->sprites.begin();
        std::advance(it, index);
        return it->second.get();
    }
    const Sprite* spriteNamed(const std::string& name) const {
        return sprites ? sprites->GetSprite(name).get() : nullptr;
    }
};

} // namespace zq
