/*
 * Turns a string with optional rich-text tags into positioned glyphs and lines, then into quads,
 * preferred sizes and link hits. layAt() does the core work: it decodes to code points, consumes
 * tags into a running style, makes one glyph per remaining character or sprite, and breaks the
 * glyphs into lines. The result is left aligned with no vertical position; glyphBoxes() adds both
 * from the rectangle and the alignment. Drawing and link lookup share visibleLayout() and
 * glyphBoxes(), so a link is hit where its glyphs are drawn, while the preferred sizes use the
 * plain fontSize.
 */
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

#include "platform/ui/font_metrics.h"
#include "platform/ui/rect_transform.h"
#include "platform/render/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace zq {

namespace {

std::optional<Color> parseHexColor(std::string_view v) {
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 1, 128/255 (about
    // 0.5), 0 and 1.
    unsigned vals[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < (v.size() - 1) / 2; ++k) {
        unsigned x = 0;
        for (int d = 0; d < 2; ++d) {
            char c = v[1 + k * 2 + static_cast<std::size_t>(d)];
            int h = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (h < 0) return std::nullopt;
            x = x * 16 + static_cast<unsigned>(h);
        }
        vals[k] = x;
    }
    return Color{vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
}

// The tags open at the current character. Each kind has its own stack or counter and the innermost
// value wins, so tags of different kinds may overlap without being properly nested.
struct Style {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    std::vector<int> links;
};

// Tries a tag at s[i] ('<'); returns its length when it is one we know.
std::size_t applyTag(const std::u32string& s, std::size_t i, Style& st, std::vector<std::string>& links) {
    // The scan also stops at another '<', so in "<<b>" the first '<' stays text and the second one
    // starts the tag.
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != '>' && s[j] != '<') ++j;
    if (j >= s.size() || s[j] != '>') return 0;
    std::string tag;
    for (std::size_t k = i + 1; k < j; ++k) utf8::append(s[k], tag);
    std::size_t len = j - i + 1;
    auto value = [&](std::string_view name) -> std::optional<std::string> {
        // The character after the name must be '=': "size=20" gives "20" for "size", while
        // "sizes=20" gives nothing.
        if (tag.size() > name.size() && tag.compare(0, name.size(), name) == 0 && tag[name.size()] == '=')
            return tag.substr(name.size() + 1);
        return std::nullopt;
    };
    if (auto v = value("color")) {
        auto c = parseHexColor(*v);
        // Returning 0 before the style is touched leaves the whole tag visible as text.
        if (!c) return 0;
        st.colors.push_back(*c);
        return len;
    }
    if (auto v = value("size")) {
        char* end = nullptr;
        float f = std::strtof(v->c_str(), &end);
        // Written as !(f > 0) so that NaN is refused along with zero and negative sizes. Anything
        // after the number is ignored, so "20px" counts as 20.
        if (end == v->c_str() || !(f > 0)) return 0;
        st.sizes.push_back(f);
        return len;
    }
    if (auto v = value("link")) {
        std::string id = *v;
        if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
        // Every opening tag adds an entry, even for a repeated ID. The closing tag pops only the
        // style's stack, because glyphs already made still index into this list.
        links.push_back(id);
        st.links.push_back(static_cast<int>(links.size()) - 1);
        return len;
    }
    if (tag == "b") {
        ++st.bold;
        return len;
    }
    // Italic tags are swallowed without changing the style, and a stray closing one is swallowed
    // too. The other closing tags need something open, or they stay as text.
    if (tag == "i") return len;
    if (tag == "/color" && !st.colors.empty()) {
        st.colors.pop_back();
        return len;
    }
    if (tag == "/size" && !st.sizes.empty()) {
        st.sizes.pop_back();
        return len;
    }
    if (tag == "/link" && !st.links.empty()) {
        st.links.pop_back();
        return len;
    }
    if (tag == "/b" && st.bold > 0) {
        --st.bold;
        return len;
    }
    if (tag == "/i") return len;
    return 0;
}

// A sprite tag at s[i] ('<'): <sprite=N> or <sprite name="X"> (or name=X).
// Its length, with the index (-1 by name) and the name; 0 when it is none.
std::size_t spriteTag(const std::u32string& s, std::size_t i, int& index, std::string& name) {
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != '>' && s[j] != '<') ++j;
    if (j >= s.size() || s[j] != '>') return 0;
    std::string tag;
    for (std::size_t k = i + 1; k < j; ++k) utf8::append(s[k], tag);
    if (tag.rfind("sprite=", 0) == 0) {
        std::string v = tag.substr(7);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.empty()) return 0;
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        // The whole value must be a number, so "3x" is refused. The range check keeps the cast to
        // int exact and also catches the saturated result strtol gives on overflow.
        if (*end != '\0' || n < -1000000 || n > 1000000) return 0;
        index = static_cast<int>(n);
        // An empty name tells spriteFor() to go by index.
        name.clear();
        return j - i + 1;
    }
    if (tag.rfind("sprite name=", 0) == 0) {
        std::string v = tag.substr(12);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.empty()) return 0;
        index = -1;
        name = v;
        return j - i + 1;
    }
    return 0;
}

} // namespace

// The plain text knows no sprites. A class that turns on spriteGlyphs() overrides this to supply
// them; a null result leaves a glyph with zero advance.
const Sprite* Text::spriteFor(int, const std::string&) const { return nullptr; }

Text::Layout Text::LayText(std::string_view source, float width) const { return layAt(source, width, fontSize); }

// The fontSize parameter hides the field of that name, which lets best fit try other sizes without
// changing the object. Text inside a size tag keeps its own size whatever is passed here.
Text::Layout Text::layAt(std::string_view source, float width, float fontSize) const {
    Layout out;
    auto cps = utf8::decode(source);
    Style st;
    const bool sprites = supportRichText && spriteGlyphs();
    for (std::size_t i = 0; i < cps.size();) {
        if (supportRichText && cps[i] == '<') {
            int index = -1;
            std::string name;
            // Sprite tags are tried first, as applyTag() does not know them; with sprites off they
            // fall through and stay as text.
            if (std::size_t n = sprites ? spriteTag(cps, i, index, name) : 0) {
                Glyph g;
                g.cp = kSpriteGlyph;
                g.size = st.sizes.empty() ? fontSize : st.sizes.back();
                g.bold = false;
                // The text's own colour rather than an open colour tag's; OnPopulateMesh() uses
                // just its alpha.
                g.color = color;
                g.link = st.links.empty() ? -1 : st.links.back();
                g.source = i;
                g.isSprite = true;
                g.sprite = spriteFor(index, name);
                // A 64 by 32 sprite at size 20 advances by 40. The height check avoids a division
                // by zero and leaves the advance at 0.
                if (g.sprite && g.sprite->rect.height > 0)
                    g.advance = g.size * g.sprite->rect.width / g.sprite->rect.height;
                out.glyphs.push_back(g);
                i += n;
                continue;
            }
            if (std::size_t n = applyTag(cps, i, st, out.links)) {
                i += n;
                continue;
            }
        }
        Glyph g;
        g.source = i;
        g.cp = cps[i];
        g.size = st.sizes.empty() ? fontSize : st.sizes.back();
        g.bold = st.bold > 0;
        g.color = st.colors.empty() ? color : st.colors.back();
        g.link = st.links.empty() ? -1 : st.links.back();
        // A line end stays in the glyph list, so parsedText() keeps it, but it takes no width.
        g.advance = g.cp == '\n' ? 0 : FontMetrics::advance(g.cp, g.size, g.bold);
        out.glyphs.push_back(g);
        ++i;
    }
    // Break into lines.
    auto& gs = out.glyphs;
    // Lines are half-open glyph ranges. start is the first glyph of the line being built, and x is
    // the width used from there up to k.
    std::size_t start = 0;
    auto finish = [&](std::size_t b, std::size_t e) {
        float x = 0, h = 0;
        for (std::size_t k = b; k < e; ++k) {
            gs[k].x = x;
            x += gs[k].advance;
            h = std::max(h, FontMetrics::lineHeight(gs[k].size, lineSpacing));
        }
        // An empty line has no glyph to take a height from, so it gets that of the base size.
        if (h == 0) h = FontMetrics::lineHeight(fontSize, lineSpacing);
        out.lines.push_back({b, e, x, h});
    };
    bool wrap = width >= 0 && horizontalOverflow == HorizontalWrapMode::Wrap;
    float x = 0;
    std::size_t lastBreak = SIZE_MAX; // index of a space, or of a glyph that may start a line
    bool lastIsSpace = false;
    for (std::size_t k = 0; k < gs.size(); ++k) {
        if (gs[k].cp == '\n') {
            finish(start, k);
            // The line end itself belongs to neither line.
            start = k + 1;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // A space never forces a break, so it may hang past the edge until the next character
        // wraps. The k > start test lets a glyph wider than the whole width stand alone instead of
        // leaving empty lines before it.
        if (wrap && x + gs[k].advance > width + 1e-3f && k > start && gs[k].cp != ' ') {
            // A wide-script glyph may start the new line itself; an earlier
            // break would leave this line short by the glyphs since it.
            if (FontMetrics::breaksAnywhere(gs[k].cp)) {
                finish(start, k);
                start = k;
            } else if (lastBreak != SIZE_MAX && lastBreak > start) {
                // With width 50 and advances of 10, "ab cdef" overflows at 'e': the line ends
                // before the space, the next starts at 'c', and x becomes 20 for "cd" before 'e'
                // is added.
                finish(start, lastBreak);
                start = lastIsSpace ? lastBreak + 1 : lastBreak;
            } else {
                finish(start, k);
                start = k;
            }
            x = 0;
            // The glyphs between the break and k move to the new line, so their width has to be
            // counted again.
            for (std::size_t m = start; m < k; ++m) x += gs[m].advance;
            lastBreak = SIZE_MAX;
        }
        if (gs[k].cp == ' ') {
            lastBreak = k;
            lastIsSpace = true;
        } else if (FontMetrics::breaksAnywhere(gs[k].cp) && k > start) {
            lastBreak = k;
            lastIsSpace = false;
        }
        x += gs[k].advance;
    }
    // Runs even when no glyphs are left, so an empty text, or one ending in a line end, still has
    // a last line with a height.
    finish(start, gs.size());
    // A break at a space drops the space: its line ends before it (already),
    // and trailing spaces do not count towards a line's width.
    for (auto& l : out.lines) {
        // Only the line's width shrinks, which keeps hanging spaces from shifting centred or
        // right-aligned text; the glyph positions stay as they were.
        float w = l.width;
        for (std::size_t k = l.end; k > l.begin && gs[k - 1].cp == ' '; --k) w -= gs[k - 1].advance;
        l.width = w;
    }
    return out;
}

Text::Layout Text::LayInRect() const {
    RectTransform* rt = rectTransform();
    return Lay(rt ? rt->rect().width : -1);
}

void Text::setText(std::string t) {
    text = std::move(t);
    SetLayoutDirty();
    SetVerticesDirty();
}

void Text::setFontSize(float size) {
    fontSize = size;
    SetLayoutDirty();
    SetVerticesDirty();
}

namespace {
float linesHeight(const Text::Layout& l) {
    float h = 0;
    for (auto& ln : l.lines) h += ln.height;
    return h;
}
} // namespace

float Text::renderedFontSize() const {
    RectTransform* rt = rectTransform();
    if (!resizeTextForBestFit || !rt) return fontSize;
    Rect r = rt->rect();
    bool wraps = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Tries sizes downwards, so the first that fits is the largest. Each try lays out the whole
    // text, up to 30 times with the default limits of 10 and 40.
    for (int size = resizeTextMaxSize; size > resizeTextMinSize; --size) {
        Layout l = layAt(text, r.width, static_cast<float>(size));
        bool fits = linesHeight(l) <= r.height + 1e-3f;
        // Wrapped lines were already broken to the width, so just their height is tested;
        // unwrapped ones must fit both ways.
        if (!wraps)
            for (auto& ln : l.lines) fits = fits && ln.width <= r.width + 1e-3f;
        if (fits) return static_cast<float>(size);
    }
    // The minimum is returned untested. If the limits are reversed the loop does not run and the
    // smaller of the two is used.
    return static_cast<float>(std::min(resizeTextMinSize, resizeTextMaxSize));
}

Text::Layout Text::visibleLayout() const {
    RectTransform* rt = rectTransform();
    Layout l = layAt(text, rt ? rt->rect().width : -1, renderedFontSize());
    if (rt && truncatesVertically()) {
        float room = rt->rect().height + 1e-3f, used = 0;
        // Keeps whole lines from the top: with height 40 and lines of 16, two stay. Only the lines
        // are dropped; the glyphs remain, so the kept ranges still index correctly.
        std::size_t keep = 0;
        while (keep < l.lines.size() && used + l.lines[keep].height <= room) used += l.lines[keep++].height;
        l.lines.resize(keep);
    }
    return l;
}

std::string Text::parsedText() const {
    std::string s;
    // Reads the glyphs rather than the lines, so spaces dropped at breaks would not go missing
    // here.
    for (auto& g : Lay(-1).glyphs) utf8::append(g.cp, s);
    return s;
}

float Text::preferredWidth() const {
    float w = 0;
    for (auto& l : Lay(-1).lines) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    float h = 0;
    for (auto& l : LayInRect().lines) h += l.height;
    return h;
}

std::vector<Rect> Text::glyphBoxes(const Layout& l) const {
    // Glyphs outside every line, such as line ends, spaces dropped at a break and truncated text,
    // keep this default box.
    std::vector<Rect> boxes(l.glyphs.size());
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    float total = 0;
    for (auto& ln : l.lines) total += ln.height;
    int a = static_cast<int>(alignment);
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, which gives column 2
    // and row 1.
    int col = a % 3, row = a / 3;
    // y grows upwards and top is the upper edge of the text block. In a rectangle from 0 to 100
    // with 40 of text it is 100, 70 or 40 for the upper, middle and lower rows.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
    for (auto& ln : l.lines) {
        float left = col == 0 ? r.x : col == 1 ? r.x + (r.width - ln.width) / 2 : r.x + r.width - ln.width;
        for (std::size_t k = ln.begin; k < ln.end; ++k) {
            const Glyph& g = l.glyphs[k];
            boxes[k] = {left + g.x, top - ln.height, g.advance, ln.height};
        }
        top -= ln.height;
    }
    return boxes;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    Layout l = visibleLayout();
    auto boxes = glyphBoxes(l);
    for (std::size_t k = 0; k < l.glyphs.size(); ++k) {
        const Glyph& g = l.glyphs[k];
        // The width test also drops truncated glyphs and missing sprites, which is why g.sprite
        // can be dereferenced below.
        if (g.cp == ' ' || g.cp == '\n' || boxes[k].width <= 0) continue;
        if (g.isSprite) {
            // Sprites keep their own colours: white at the text's alpha.
            Rect uv{0, 0, 1, 1};
            // Turns the sprite's pixel rectangle into texture fractions: x 32 and width 16 in a
            // 64-wide texture give 0.5 and 0.25. Without a usable texture the full range stays.
            if (const Texture2D* t = g.sprite->texture.get(); t && t->width > 0 && t->height > 0)
                uv = {g.sprite->rect.x / static_cast<float>(t->width),
                      g.sprite->rect.y / static_cast<float>(t->height),
                      g.sprite->rect.width / static_cast<float>(t->width),
                      g.sprite->rect.height / static_cast<float>(t->height)};
            vh.AddGlyphQuad(boxes[k], Color{1, 1, 1, g.color.a}, uv);
            continue;
        }
        vh.AddGlyphQuad(boxes[k], g.color);
    }
}

bool Text::SamePopulateInputs(const Rect& rect) {
    if (typeid(*this) != typeid(Text)) return false;
    MeshInputs& m = meshInputs_;
    // Compared separately so that having no rectangle is not mistaken for having one with equal
    // values.
    const bool hasRect = rectTransform() != nullptr;
    const bool same = m.text == text && m.font == font && m.rect == rect && m.color == color &&
                      m.fontSize == fontSize && m.lineSpacing == lineSpacing && m.minSize == resizeTextMinSize &&
                      m.maxSize == resizeTextMaxSize && m.alignment == alignment &&
                      m.horizontal == horizontalOverflow && m.vertical == verticalOverflow &&
                      m.richText == supportRichText && m.bestFit == resizeTextForBestFit && m.hasRect == hasRect;
    if (same) return true;
    // A mismatch records the new inputs, so the same call made again returns true; a caller that
    // gets false has to rebuild then. A new field that affects the mesh must be added to
    // MeshInputs, to the comparison and here in the same order.
    m = {text,     font,          rect,           color,
         fontSize, lineSpacing,   resizeTextMinSize, resizeTextMaxSize,
         alignment, horizontalOverflow, verticalOverflow, supportRichText,
         resizeTextForBestFit, hasRect};
    return false;
}

std::optional<std::string> Text::LinkAt(Vector2 p) const {
    RectTransform* rt = rectTransform();
    if (!rt) return std::nullopt;
    Vector2 local = rt->screenToLocal(p);
    Layout l = visibleLayout();
    auto boxes = glyphBoxes(l);
    // Box edges count as inside, so on a shared edge the earlier glyph wins.
    for (std::size_t k = 0; k < l.glyphs.size(); ++k) {
        const Rect& b = boxes[k];
        if (l.glyphs[k].link >= 0 && local.x >= b.x && local.x <= b.x + b.width && local.y >= b.y &&
            local.y <= b.y + b.height)
            return l.links[static_cast<std::size_t>(l.glyphs[k].link)];
    }
    return std::nullopt;
}

} // namespace zq
