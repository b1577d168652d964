#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <map>
#include <string>

namespace zq {

// A shader's name with named number, text, vector and colour properties.
// Copies are independent (an image's own copy of a shared material).
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    AssetKind kind() const override { return kKind; }

    std::string shader;
    std::map<std::string, double> floats;
    std::map<std::string, std::string> texts;
    std::map<std::string, Vector4> vectors;
    // Kept as the engine keeps them: 8 bits per channel.
    std::map<std::string, Color32> colors;

    void SetColor(const std::string& property, Color c) { colors[property] = toColor32(c); }
    // Transparent black when unset.
    Color GetColor(const std::string& property) const {
        auto it = colors.find(property);
        return it == colors.end() ? Color{0, 0, 0, 0} : toColor(it->second);
    }

    // Offsets of texture properties ("_MainTex"); (0, 0) until set.
    std::map<std::string, Vector2> textureOffsets;

    void SetTextureOffset(const std::string& property, Vector2 offset) { textureOffsets[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const {
        auto it = textureOffsets.find(property);
        return it == textureOffsets.end() ? Vector2{0, 0} : it->second;
    }
};

} // namespace zq
