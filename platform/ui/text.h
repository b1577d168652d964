#pragma once
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

#include <cstddef>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Sprite;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A text in its rectangle, measured with FontMetrics.
//
// Rich text (when supportRichText): <color=#RRGGBB> or <color=#RRGGBBAA> ...
// </color>, <b>...</b>, <i>...</i>, <size=N>...</size> and <link=ID>...</link>
// (also <link="ID">). A text that draws inline sprites (spriteGlyphs()) also
// takes <sprite=N> and <sprite name="X"> (quotes optional): one glyph each,
// a box as high as the font size and as wide as the sprite's aspect gives,
// or an empty glyph when the sprite is missing. A tag that is not one of
// these stays as text. Wrapping breaks after the last space that fits (the
// space is dropped), else before the character that does not fit; "\n"
// always breaks.
class Text : public Graphic {
public:
    const char* typeName() const override { return "Text"; }

    std::string text;
    float fontSize = 14;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate draws only the lines that fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit draws at the largest whole size from the minimum to the
    // maximum at which the text fits its rectangle (the minimum when none does).
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    std::string font = "Default";

    // Change the text or its size and mark its layout and vertices dirty (the
    // fields alone mark nothing).
    void setText(std::string t);
    void setFontSize(float size);
    // The size the text is drawn at: fontSize, or the best fit's.
    float renderedFontSize() const;

    // A sprite glyph's code point in parsedText().
    static constexpr char32_t kSpriteGlyph = 0xFFFC;
    struct Glyph {
        char32_t cp;
        float size;
        bool bold;
        Color color;
        int link;                 // index into links(), -1 when none
        float x = 0, advance = 0; // position in the line (left aligned)
        // Where the glyph starts in the text, in code points (a sprite glyph
        // at its tag's '<').
        std::size_t source = 0;
        bool isSprite = false;
        const Sprite* sprite = nullptr; // a sprite glyph's sprite; null when missing
    };
    struct Line {
        std::size_t begin, end; // glyph range
        float width;
        float height;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        std::vector<std::string> links;
    };

    // The text without its tags.
    std::string parsedText() const;
    // The lines at a given wrapping width (negative: no wrapping).
    Layout Lay(float width) const { return LayText(text, width); }
    // The same for another text in this text's style.
    Layout LayText(std::string_view other, float width) const;
    Layout LayInRect() const;

    // The widest line without wrapping; the lines' height when wrapped at the
    // rectangle's width.
    float preferredWidth() const override;
    float preferredHeight() const override;

    // The link under a screen point, when the point is on a linked glyph.
    std::optional<std::string> LinkAt(Vector2 screenPoint) const;

    // Whether sprite tags are glyphs of this text; the plain text leaves them as text.
    virtual bool spriteGlyphs() const { return false; }
    // Whether lines below the rectangle are left out.
    virtual bool truncatesVertically() const { return verticalOverflow == VerticalWrapMode::Truncate; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // Only for a plain Text: a derived text may draw from more than its fields.
    bool SamePopulateInputs(const Rect& rect) override;
    // The sprite a sprite tag names (by index when name is empty); null when missing.
    virtual const Sprite* spriteFor(int index, const std::string& name) const;

private:
    Layout layAt(std::string_view source, float width, float size) const;
    // The layout drawn: at the rendered size, without the lines truncated.
    Layout visibleLayout() const;
    // Glyph boxes in the rectangle's units, one per glyph (empty for line ends).
    std::vector<Rect> glyphBoxes(const Layout& l) const;

    // Everything the plain text's mesh is made from.
    struct MeshInputs {
        std::string text, font;
        Rect rect;
        Color color;
        float fontSize = 0, lineSpacing = 0;
        int minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        HorizontalWrapMode horizontal{};
        VerticalWrapMode vertical{};
        bool richText = false, bestFit = false, hasRect = false;
    };
    MeshInputs meshInputs_;
};

} // namespace zq
