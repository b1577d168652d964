#pragma once
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

#include <optional>
#include <string>
#include <vector>

namespace zq {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

// A text in its rectangle, measured with FontMetrics.
//
// Rich text (when supportRichText): <color=#RRGGBB> or <color=#RRGGBBAA> ...
// </color>, <b>...</b>, <i>...</i>, <size=N>...</size> and <link=ID>...</link>
// (also <link="ID">). A tag that is not one of these stays as text. Wrapping
// breaks after the last space that fits (the space is dropped), else before
// the character that does not fit; "\n" always breaks.
class Text : public Graphic {
public:
    const char* typeName() const override { return "Text"; }

    std::string text;
    float fontSize = 14;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    std::string font = "Default";

    struct Glyph {
        char32_t cp;
        float size;
        bool bold;
        Color color;
        int link;                 // index into links(), -1 when none
        float x = 0, advance = 0; // position in the line (left aligned)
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
    Layout Lay(float width) const;
    Layout LayInRect() const;

    // The widest line without wrapping; the lines' height when wrapped at the
    // rectangle's width.
    float preferredWidth() const override;
    float preferredHeight() const override;

    // The link under a screen point, when the point is on a linked glyph.
    std::optional<std::string> LinkAt(Vector2 screenPoint) const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Glyph boxes in the rectangle's units, one per glyph (empty for line ends).
    std::vector<Rect> glyphBoxes(const Layout& l) const;
};

} // namespace zq
