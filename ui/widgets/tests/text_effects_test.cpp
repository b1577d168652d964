/*
 * Checks the components that reshape or restyle text. Some change the glyph mesh: they work on a
 * triangle stream of six vertices a glyph, moving corners or setting colours, so the results are
 * read by vertex index. Others change the text component itself, its colour or font size, and must
 * put it back when they leave. The outline materials depend on one shader load shared between
 * labels. Expand() is tested on bare streams; the rest runs on labels under the fixture's canvas.
 */
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/ui/rich_text.h"
#include "resources/assets/addressable_asset_manager.h"
#include "ui/widgets/tests/content_fixture.h"
#include "ui/widgets/zq_shader_once.h"
#include "ui/widgets/zq_shrink_text.h"
#include "ui/widgets/zq_text_font_gray.h"
#include "ui/widgets/zq_text_gradient.h"
#include "ui/widgets/zq_text_italic.h"
#include "ui/widgets/zq_text_outline.h"
#include "ui/widgets/zq_text_outline_ex.h"

#include <vector>

namespace zq::widgettest {
namespace {

// One glyph as the toolkit streams it: top-left, top-right, bottom-right,
// bottom-right, bottom-left, top-left; uv0 carries junk in z and w.
std::vector<UIVertex> glyphStream(Rect r, Rect uv) {
    // The parameter w is the texture's v coordinate. The depth of 0.5 is there to show that z
    // passes through unchanged.
    auto v = [](float x, float y, float u, float w) {
        UIVertex out;
        out.position = {x, y, 0.5f};
        out.uv0 = {u, w, 7, 9};
        return out;
    };
    UIVertex tl = v(r.x, r.y + r.height, uv.x, uv.y + uv.height);
    UIVertex tr = v(r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y + uv.height);
    UIVertex br = v(r.x + r.width, r.y, uv.x + uv.width, uv.y);
    UIVertex bl = v(r.x, r.y, uv.x, uv.y);
    return {tl, tr, br, br, bl, tl};
}

// uv1 takes the lower corner of the glyph's texture box and uv2 the upper one, on all six
// vertices: (0.1, 0.2) and (0.1 + 0.3, 0.2 + 0.4) = (0.4, 0.6).
TEST(TextOutlineEx, WidthZeroKeepsTheGlyphButZeroesUvZwAndWritesTheBox) {
    auto s = glyphStream({10, 20, 8, 12}, {0.1f, 0.2f, 0.3f, 0.4f});
    // A copy for comparison, since Expand() changes the stream in place.
    auto before = s;
    ZqTextOutlineEx::Expand(s, 0);
    for (std::size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].position, before[k].position) << k;
        EXPECT_FLOAT_EQ(s[k].uv0.x, before[k].uv0.x) << k;
        EXPECT_FLOAT_EQ(s[k].uv0.y, before[k].uv0.y) << k;
        EXPECT_EQ(s[k].uv0.z, 0);
        EXPECT_EQ(s[k].uv0.w, 0);
        EXPECT_FLOAT_EQ(s[k].uv1.x, 0.1f);
        EXPECT_FLOAT_EQ(s[k].uv1.y, 0.2f);
        EXPECT_FLOAT_EQ(s[k].uv2.x, 0.4f);
        EXPECT_FLOAT_EQ(s[k].uv2.y, 0.6f);
        EXPECT_EQ(s[k].uv1.z, 0);
        EXPECT_EQ(s[k].uv2.w, 0);
    }
}

TEST(TextOutlineEx, AWidthGrowsTheQuadAndItsUvsInProportion) {
    // 8 x 12 units over 0.4 x 0.6 of the texture: 0.05 per unit both ways.
    auto s = glyphStream({10, 20, 8, 12}, {0.1f, 0.2f, 0.4f, 0.6f});
    // Corners go out by 2: the top left from (10, 32) to (8, 34), the bottom right from (18, 20)
    // to (20, 18). Two units are 2 * 0.05 = 0.1 of the texture, so u at the left goes from 0.1 to
    // 0 and v at the top from 0.8 to 0.9.
    ZqTextOutlineEx::Expand(s, 2);
    const UIVertex& tl = s[0];
    const UIVertex& br = s[2];
    EXPECT_EQ(tl.position, (Vector3{8, 34, 0.5f}));
    EXPECT_EQ(br.position, (Vector3{20, 18, 0.5f}));
    EXPECT_NEAR(tl.uv0.x, 0.1f - 0.1f, 1e-5);
    EXPECT_NEAR(tl.uv0.y, 0.8f + 0.1f, 1e-5);
    EXPECT_NEAR(br.uv0.x, 0.5f + 0.1f, 1e-5);
    EXPECT_NEAR(br.uv0.y, 0.2f - 0.1f, 1e-5);
    // Index 5 is the second triangle's copy of the top-left corner; if it differed from index 0,
    // the quad would no longer be one piece.
    EXPECT_NEAR(s[5].uv0.x, tl.uv0.x, 1e-5) << "both triangles agree";
    EXPECT_NEAR(br.uv2.y, 0.8f, 1e-5) << "the box is the unexpanded one";
}

TEST(TextOutlineEx, AZeroSizeQuadMovesByMinusWidthAndAStreamTailStaysUntouched) {
    // With no extent, no corner lies to the right of or above another, so all six go the same way:
    // 5 - 3 = 2 on both axes.
    auto s = glyphStream({5, 5, 0, 0}, {0, 0, 0, 0});
    ZqTextOutlineEx::Expand(s, 3);
    for (auto& v : s) EXPECT_EQ(v.position, (Vector3{2, 2, 0.5f}));

    // Eight vertices: one whole glyph and two of the next.
    auto eight = glyphStream({0, 0, 10, 10}, {0, 0, 1, 1});
    auto more = glyphStream({20, 0, 10, 10}, {0, 0, 1, 1});
    eight.insert(eight.end(), more.begin(), more.begin() + 2);
    auto before = eight;
    ZqTextOutlineEx::Expand(eight, 1);
    // Index 5 closes the whole glyph. Indices 6 and 7 begin one that lacks four vertices, so there
    // is no full quad to grow.
    EXPECT_NE(eight[5].position, before[5].position);
    for (std::size_t k = 6; k < 8; ++k) {
        EXPECT_EQ(eight[k].position, before[k].position);
        EXPECT_EQ(eight[k].uv0, before[k].uv0);
    }
}

// Labels on the fixture's canvas at 20 points. The size argument matters to the shrink tests,
// which fit the text into it.
struct TextEffects : ContentWorld {
    Text& label(const std::string& text, Vector2 size = {200, 50}) {
        auto& t = rect("Label", &canvas->transform(), size).gameObject().addComponent<Text>();
        t.fontSize = 20;
        t.text = text;
        return t;
    }
};

TEST_F(TextEffects, OutlineInitTakesTheMaterialWidthAndOpensTheChannels) {
    Text& t = label("ab");
    auto mat = std::make_shared<Material>();
    mat->SetInt("_OutlineWidth", 3);
    auto& o = t.gameObject().addComponent<ZqTextOutlineEx>();
    o.OutlineMaterial = mat;
    // The width is read from the material in this step, so the material has to be assigned before
    // it.
    step();
    EXPECT_EQ(o.OutlineWidth, 3);
    EXPECT_EQ(t.material, mat);
    // The glyph's texture box travels in uv1 and uv2, and a canvas passes those on to the shader
    // only when their channels are switched on.
    EXPECT_EQ(t.canvas()->additionalShaderChannels, Canvas::kTexCoord1Channel | Canvas::kTexCoord2Channel);
    ASSERT_EQ(t.mesh().vertices.size(), 12u) << "rebuilt as a triangle list";
    // The first glyph's top-left corner moved out by 3.
    float left = t.rectTransform()->rect().x;
    EXPECT_FLOAT_EQ(t.mesh().vertices[0].position.x, left - 3);
}

TEST_F(TextEffects, GradientTakesTheTextsAlphaAndColoursWholeGlyphsOnly) {
    Text& t = label("ab");
    t.color = {1, 1, 1, 0.5f};
    auto& g = t.gameObject().addComponent<ZqTextGradient>();
    g.topColor = {1, 0, 0, 1};
    g.bottomColor = {0, 0, 1, 1};
    t.Rebuild();
    // The component overwrites the alpha of its own colours with the text's, so the 1 set above is
    // gone. In bytes 0.5 * 255 = 127.5 becomes 128.
    EXPECT_FLOAT_EQ(g.topColor.a, 0.5f);
    EXPECT_FLOAT_EQ(g.bottomColor.a, 0.5f);
    const auto& vs = t.mesh().vertices;
    ASSERT_EQ(vs.size(), 12u);
    const Color32 top{255, 0, 0, 128}, bottom{0, 0, 255, 128};
    for (int glyph = 0; glyph < 2; ++glyph) {
        // Indices 0, 1 and 5 are a glyph's top corners, 2, 3 and 4 its bottom ones.
        for (int k : {0, 1, 5}) EXPECT_EQ(vs[static_cast<std::size_t>(glyph * 6 + k)].color, top);
        for (int k : {2, 3, 4}) EXPECT_EQ(vs[static_cast<std::size_t>(glyph * 6 + k)].color, bottom);
    }
    // A stream of other lengths leaves its partial group alone (i + 5 would read past it).
    VertexHelper vh;
    auto s = glyphStream({0, 0, 1, 1}, {0, 0, 1, 1});
    // One whole glyph and two spare vertices: 0 to 5 are coloured, 6 and 7 stay white as they
    // came.
    s.resize(8, s[0]);
    vh.AddUIVertexTriangleStream(s);
    g.ModifyMesh(vh);
    EXPECT_EQ(vh.mesh().vertices[5].color, top);
    EXPECT_EQ(vh.mesh().vertices[6].color, (Color32{255, 255, 255, 255}));
    // Disabled: the toolkit still calls it, and it changes nothing.
    g.setEnabled(false);
    t.Rebuild();
    EXPECT_EQ(t.mesh().vertices[0].color, toColor32(t.color));
}

TEST_F(TextEffects, ItalicMovesTheTopEdgeOnly) {
    Text& t = label("a");
    t.Rebuild();
    // Kept as a copy, because the next Rebuild() fills the mesh anew. Without a modifier the glyph
    // has four corners, so plain[3] is the bottom left that turns up at index 4 of the six-vertex
    // list.
    auto plain = t.mesh().vertices;
    auto& i = t.gameObject().addComponent<ZqTextItalic>();
    i.italicOffset = 4;
    t.Rebuild();
    const auto& vs = t.mesh().vertices;
    ASSERT_EQ(vs.size(), 6u);
    EXPECT_FLOAT_EQ(vs[0].position.x, plain[0].position.x + 4);
    EXPECT_FLOAT_EQ(vs[1].position.x, plain[1].position.x + 4);
    EXPECT_FLOAT_EQ(vs[2].position.x, plain[2].position.x);
    EXPECT_FLOAT_EQ(vs[4].position.x, plain[3].position.x);
    EXPECT_FLOAT_EQ(vs[5].position.x, plain[0].position.x + 4);
}

TEST_F(TextEffects, GrayKeepsTheTextsAlphaAndComesBack) {
    struct Case {
        bool rich;
        Color color;
    };
    for (const Case& c : {Case{false, {1, 0, 0, 1}}, Case{false, {0, 1, 0, 0.25f}}, Case{true, {0, 0, 1, 0.5f}}}) {
        auto& go = rect("T", &canvas->transform(), {100, 20}).gameObject();
        Text& t = c.rich ? go.addComponent<RichText>() : go.addComponent<Text>();
        t.color = c.color;
        auto& gray = go.addComponent<ZqTextFontGray>();
        step();
        EXPECT_TRUE(gray._isInit);
        EXPECT_EQ(t.color, (Color{0.8f, 0.8f, 0.8f, c.color.a}));
        // The colour is back as soon as DoDestroy() returns, while the component itself is gone
        // after the following step.
        gray.DoDestroy();
        EXPECT_EQ(t.color, c.color);
        step();
        EXPECT_FALSE(go.getComponent<ZqTextFontGray>());
    }
}

TEST_F(TextEffects, ShrinkStepsDownToTheMinimumThenNewContentStartsAtTheMaximum) {
    // 10 x 20-point lines never fit 30 units: 20 points are 24 high, 13 are 15.6.
    Text& t = label("a\nb\nc\nd\ne\nf\ng\nh\ni\nj", {200, 30});
    // Adding the component wakes it at once: it notes 20 as the maximum, lets the text overflow
    // and takes the first point off.
    auto& s = t.gameObject().addComponent<ZqShrinkText>();
    EXPECT_EQ(s._MaxFontSize, 20);
    EXPECT_EQ(t.verticalOverflow, VerticalWrapMode::Overflow);
    EXPECT_EQ(t.fontSize, 19) << "the wake runs one step";
    step();
    EXPECT_EQ(t.fontSize, 18) << "one point per layout pass";
    // From 18, five passes reach 13. The ten lines are still 10 * 15.6 = 156 high there, so the
    // overflow turns to truncation and the remaining passes leave the size alone.
    step(10);
    EXPECT_EQ(t.fontSize, 13);
    EXPECT_EQ(t.verticalOverflow, VerticalWrapMode::Truncate);
    step(3);
    EXPECT_EQ(t.fontSize, 13) << "never below the minimum";
    // New content that fits at 13 jumps back to 20 and is measured again there.
    t.setText("fits");
    step();
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_EQ(s.lastContent, "fits");
    step(3);
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.verticalOverflow, VerticalWrapMode::Truncate) << "truncation, once set, stays";
    // Disabling goes back to the maximum; a font at the minimum is left.
    t.setText("a\nb\nc\nd\ne\nf\ng\nh");
    // Eight lines at 20 points need 8 * 24 = 192 units, far over 30, so the size is on its way
    // down again when the component is switched off.
    step(2);
    EXPECT_LT(t.fontSize, 20);
    s.setEnabled(false);
    EXPECT_EQ(t.fontSize, 20);

    Text& small = label("a\nb\nc\nd", {200, 10});
    // Four lines at 12 points are 57.6 high in a space of 10, yet 12 is already under the minimum
    // of 13, so no step is taken.
    small.fontSize = 12;
    small.gameObject().addComponent<ZqShrinkText>();
    step(3);
    EXPECT_EQ(small.fontSize, 12);
}

TEST_F(TextEffects, RichTextShrinksWithItsOverflowMode) {
    auto& r = rect("R", &canvas->transform(), {200, 30}).gameObject().addComponent<RichText>();
    // The maximum is held as a whole number, 15, while the size itself goes 15.5, 14.5, 13.5, 12.5
    // and stops at the first value that is not above 13.
    r.fontSize = 15.5f;
    r.text = "a\nb\nc\nd\ne\nf";
    r.autoSizeTextContainer = true;
    auto& s = r.gameObject().addComponent<ZqShrinkText>();
    EXPECT_EQ(s._MaxFontSize, 15);
    EXPECT_FALSE(r.autoSizeTextContainer);
    step(5);
    EXPECT_FLOAT_EQ(r.fontSize, 12.5f) << "steps of one from 15.5 while above 13";
    EXPECT_EQ(r.overflowMode, RichText::OverflowModes::Truncate);
    destroy(s);
    step();
    EXPECT_FLOAT_EQ(r.fontSize, 15) << "leaving restores the size it woke with";
    // Seven lines at 15 points are 7 * 18 = 126 high, so a layout listener left behind would start
    // shrinking the text again.
    r.setText("a\nb\nc\nd\ne\nf\ng");
    step(2);
    EXPECT_FLOAT_EQ(r.fontSize, 15) << "unregistered with the component";
}

// The test needs a shader that loads and nothing more, so the document holds just a name.
constexpr const char* kOutlineShader = R"({"name": "ZqFw/UI/UI_TextOutline"})";

// (Packaged content answers a load at once, so a component gone before the
// arrival cannot be staged here.)
TEST_F(TextEffects, OutlineMaterialsShareOneShaderLoadHeldOnce) {
    load({{"Shader/ZqFw/UI/UI_TextOutline.shader.json", kOutlineShader}});
    Text& a = label("a");
    Text& b = label("b");
    Text& c = label("c");
    auto& oa = a.gameObject().addComponent<ZqTextOutline>();
    auto& ob = b.gameObject().addComponent<ZqTextOutline>();
    auto& oc = c.gameObject().addComponent<ZqTextOutline>();
    step(5);
    ASSERT_TRUE(oa.mat);
    EXPECT_EQ(a.material, oa.mat);
    EXPECT_EQ(b.material, ob.mat);
    EXPECT_NE(oa.mat, ob.mat) << "a material each";
    ASSERT_TRUE(oa.mat->shader);
    EXPECT_EQ(oa.mat->shader, ob.mat->shader) << "one shader";
    EXPECT_EQ(c.material, oc.mat);
    // Three components needed the shader, but one request went out and the asset is counted once:
    // the labels do not hold a reference each.
    EXPECT_EQ(ZqShaderOnce::requests(), 1);
    EXPECT_EQ(AddressableAssetManager::CountOf(ZqTextOutline::kShaderAddress), 1) << "held once";
    // A later wake takes the shader at once, asking nothing more.
    Text& d = label("d");
    // The material is checked without a step in between, which works because the shader arrived
    // while the first three labels were waiting.
    auto& od = d.gameObject().addComponent<ZqTextOutline>();
    EXPECT_TRUE(od.mat);
    EXPECT_EQ(ZqShaderOnce::requests(), 1);
}

} // namespace
} // namespace zq::widgettest
