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
// this text alone), with a four-corner vertex gradient, an outline and a
// sprite asset whose sprites its sprite tags draw inline.
class RichText : public Text {
public:
    const char* typeName() const override { return "RichText"; }

    enum class OverflowModes { Overflow = 0, Ellipsis = 1, Masking = 2, Truncate = 3 };
    // Truncate draws only the lines that fit (the plain text's vertical
    // truncation); the others draw every line.
    OverflowModes overflowMode = OverflowModes::Overflow;
    // When on, the layout pass sizes the rectangle to the text's preferred size.
    bool autoSizeTextContainer = false;
    bool truncatesVertically() const override { return overflowMode == OverflowModes::Truncate; }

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

    // The outline is a property of the text's own material ("_OutlineColor",
    // "_OutlineWidth"), so setting it makes the instance. The width runs from
    // 0 to 1: other values are clamped, a non-finite one changes nothing.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutlineColor(Color c);
    void setOutlineWidth(float w);

    bool spriteGlyphs() const override { return true; }

protected:
    void OnLayoutPass() override;
    const Sprite* spriteFor(int index, const std::string& name) const override;

private:
    std::shared_ptr<Material> instance_;
    Color outlineColor_{0, 0, 0, 1};
    float outlineWidth_ = 0;
};

} // namespace zq
