#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/math.h"

#include <map>
#include <string>

namespace zq {

// A shader's name with named number and text properties.
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    AssetKind kind() const override { return kKind; }

    std::string shader;
    std::map<std::string, double> floats;
    std::map<std::string, std::string> texts;
    // Offsets of texture properties ("_MainTex"); (0, 0) until set.
    std::map<std::string, Vector2> textureOffsets;

    void SetTextureOffset(const std::string& property, Vector2 offset) { textureOffsets[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const {
        auto it = textureOffsets.find(property);
        return it == textureOffsets.end() ? Vector2{0, 0} : it->second;
    }
};

} // namespace zq
