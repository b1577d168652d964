#pragma once
#include "platform/engine/color.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>

namespace zq {

class RichTextSpriteAsset;

// The distance-field text renderer's UI text: a text whose font material is
// shared by every text of the same font (fontSharedMaterial) until one asks
// for its own (fontMaterial(), an instance copied on first use and kept by
// this text alone), with a four-corner vertex gradient and a sprite asset.
class RichText : public Text {
public:
    const char* typeName() const override { return "RichText"; }

    struct VertexGradient {
        Color topLeft{1, 1, 1, 1}, topRight{1, 1, 1, 1}, bottomLeft{1, 1, 1, 1}, bottomRight{1, 1, 1, 1};
    };
    std::shared_ptr<Material> fontSharedMaterial;
    VertexGradient colorGradient;
    bool enableVertexGradient = false;
    std::shared_ptr<RichTextSpriteAsset> spriteAsset;

    // This text's own material; the first call copies the shared one.
    Material& fontMaterial();
    bool hasInstanceMaterial() const { return instance_ != nullptr; }

private:
    std::shared_ptr<Material> instance_;
};

} // namespace zq
