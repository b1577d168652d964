#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Texture2D;

// One sprite of an inline sprite text's sheet.
struct SpriteInfor {
    int Id = 0;
    zq::Rect DrawTexCoord;
    zq::Rect Rect;
    std::vector<Vector2> Uv;
};

// A tagged group of sprites (the frames of one inline emote).
struct SpriteInforGroup {
    std::string Tag;
    std::vector<SpriteInfor> ListSpriteInfor;
    float Width = 0;
    float Size = 0;
};

// The sprite sheet of the inline sprite text: its groups in order.
class SpriteAsset : public Asset {
public:
    static AssetKind kindValue();
    AssetKind kind() const override { return kindValue(); }

    int Id = 0;
    bool IsStatic = false;
    std::shared_ptr<Texture2D> TexSource;
    int Row = 0;
    int Column = 0;
    float Speed = 0;
    std::vector<std::shared_ptr<SpriteInforGroup>> ListSpriteGroup;
};

} // namespace zq
