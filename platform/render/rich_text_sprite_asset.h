#pragma once
#include "platform/render/sprite_atlas.h"

namespace zq {

// The sprites a rich text can name in its sprite tags.
class RichTextSpriteAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::RichTextSpriteAsset;
    AssetKind kind() const override { return kKind; }

    std::shared_ptr<SpriteAtlas> sprites;
};

} // namespace zq
