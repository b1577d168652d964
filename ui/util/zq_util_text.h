#pragma once
#include "platform/engine/color.h"
#include "platform/media/tween.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

class RichText;
class Text;
class TweenManager;

namespace ZqFw {
// The distance-field material properties the rich-text setters take.
enum class TextMeshProMaterialEnum : std::int32_t {
    ID_UnderlayColor = 0,
    ID_FaceColor = 1,
    ID_OutlineColor = 2,
    ID_GlowColor = 3,
    ID_FaceDilate = 4,
    ID_Shininess = 5,
    ID_OutlineWidth = 6,
    ID_UnderlayOffsetX = 7,
    ID_UnderlayOffsetY = 8,
    ID_UnderlayDilate = 9,
    ID_UnderlaySoftness = 10,
    ID_GlowOffset = 11,
    ID_GlowInner = 12,
    ID_GlowOuter = 13,
    ID_GlowPower = 14,
};
} // namespace ZqFw

// ZqUtil's text family: line breaks, fitting with an ellipsis, measuring over
// the toolkit's font metrics, emoji filtering of typed names, the text tween,
// and the rich texts' colours and material values. Main thread.
class ZqUtilText {
public:
    ZqUtilText() = delete;

    // Each backslash followed by "n" becomes a line feed.
    static void SetTextContent(Text& txt, std::string_view content);
    // Shows as much of value as fits the text's rectangle, with "..." in the
    // room of one character when asked and something was cut, and returns the
    // rest. Cuts fall between code points; with no room at all and the sign
    // asked for, the text shows "..." alone and the whole value comes back.
    static std::string SetTextWithEllipsis(Text& text, std::string_view value, bool isShowOmitSign);
    // The sum of the characters' advances at the text's size in its own
    // style, each whole pixels of the font texture.
    static std::int32_t CalculateTextLength(const Text& text, std::string_view textStr);
    // "?" for every UTF-16 surrogate unit (so "??" for a character beyond the
    // basic plane) and for every private-use character.
    static std::string FilterEmoji(std::string_view snick);
    static char16_t FilterEmoji(char16_t snick);
    // Over dur seconds the text becomes newText, rich text off, the part not
    // yet revealed drawn from oldText's characters.
    static TweenPtr DoTextTrans(TweenManager& tweens, Text& text, float dur, std::string newText,
                                std::string oldText);

    // Rich texts (null or destroyed: nothing). Colours reach materials as
    // 8 bits per channel.
    static void SetTextMeshProShadowColor(RichText* text, Color color);
    static void SetTextMeshProGradient(RichText* text, Color bottomColor, Color topColor);
    static void SetTextMeshProMaterialColor(RichText* text, std::int32_t eMaterialPropertyId, Color color);
    static void SetTextMeshProMaterialFloat(RichText* text, std::int32_t eMaterialPropertyId, float value);
    // Loads the rich-text sprite asset through the resource manager (type 14)
    // and gives it to the text when it arrives, if the text still exists.
    // Nothing without a resource manager.
    static void SetTMProSpriteAsset(const std::string& resName, RichText* text);
    // The material property a number names ("_FaceColor"), empty for others.
    static const char* MaterialPropertyName(std::int32_t eMaterialPropertyId);
};

} // namespace zq
