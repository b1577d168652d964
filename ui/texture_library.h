#pragma once
#include "platform/engine/asset.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

class Texture2D;

// A data asset of textures that code finds by number: each texture's name is
// its id written in decimal ("18").
class TextureLibrary : public Asset {
public:
    static AssetKind kindValue();
    AssetKind kind() const override { return kindValue(); }

    std::vector<std::shared_ptr<Texture2D>> textures;

    // Id to texture. A texture whose name is not a decimal number is left out
    // with one warning; of two with one id the first is kept, with a warning.
    const std::map<int, std::shared_ptr<Texture2D>>& DicTextures();
    // The texture of an id, or null.
    std::shared_ptr<Texture2D> find(int id);

private:
    std::map<int, std::shared_ptr<Texture2D>> dic_;
    std::size_t builtFrom_ = static_cast<std::size_t>(-1);
};

} // namespace zq
