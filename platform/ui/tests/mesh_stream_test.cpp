/*
 * Tests the path from a graphic's fields to its mesh. Quads go into a vertex helper, can be read
 * out as a triangle stream of six vertices per quad, altered there and put back as a plain
 * triangle list. Texts and images fill their meshes on a direct Rebuild or in the pass that an
 * engine step runs over graphics marked dirty. The expected counts follow from this: four vertices
 * per drawn glyph in a mesh, six in a stream.
 */
#include "platform/engine/engine.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/tests/ui_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zq {
namespace {

using namespace uitest;

TEST(UiMeshStream, ADefaultVertexIsTheToolkitsSimpleVertex) {
    UIVertex v;
    EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(v.tangent, (Vector4{1, 0, 0, -1}));
    EXPECT_EQ(v.color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(v.uv0, Vector4{});
    EXPECT_EQ(v.uv3, Vector4{});
}

// A helper built over an earlier mesh's storage reads, at every step, as
// one built from empty: equal, larger and smaller meshes, and a modifier's
// round trip through the triangle stream.
TEST(UiMeshStream, BuildingOverAnEarlierMeshReadsAsBuildingFromEmpty) {
    struct Case {
        const char* name;
        int quads;
        float shift;
    };
    // Takes the helper through filling, reading out, clearing and refilling. With 3 quads the
    // stream has 18 vertices, and the loose one at the end makes 19.
    const auto build = [](VertexHelper& vh, const Case& c) {
        for (int q = 0; q < c.quads; ++q)
            vh.AddQuad({10.0f * q + c.shift, 5, 8, 4}, {1, 0.5f, 0.25f, 1}, {0, 0, 0.5f, 0.5f});
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        for (auto& v : stream) v.position.y += 1;
        // The stream holds its own vertices, so the helper can be emptied before they go back in.
        // Without the clear the quads would stay in front of the list and the count of 6 per quad
        // plus 1 would not hold.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
        vh.AddVert({1, 2, 3}, {0, 1, 0, 1}, {0.25f, 0.75f});
    };
    // Compares bytes, not values, so a field that no build step sets must not carry over from the
    // earlier mesh either.
    const auto same = [](const UIMesh& a, const UIMesh& b) {
        if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
        for (std::size_t i = 0; i < a.vertices.size(); ++i)
            if (std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(UIVertex)) != 0) return false;
        return true;
    };
    // The order matters, as each case builds over the mesh left by the one before: 19, 19, 19, 31,
    // 7, 1 and 13 vertices. The step from 31 down to 7 would show leftovers.
    const Case cases[] = {{"first", 3, 0}, {"the same", 3, 0}, {"moved", 3, 2}, {"larger", 5, 2},
                          {"smaller", 1, 2}, {"empty", 0, 0}, {"again", 2, 7}};
    UIMesh kept;
    for (const Case& c : cases) {
        VertexHelper fresh;
        build(fresh, c);
        VertexHelper over(std::move(kept));
        build(over, c);
        EXPECT_EQ(over.currentVertCount(), fresh.currentVertCount()) << c.name;
        EXPECT_EQ(over.currentIndexCount(), fresh.currentIndexCount()) << c.name;
        // kept was moved from when the helper was made, so it is filled again here before it is
        // compared and handed to the next round.
        kept = over.take();
        EXPECT_TRUE(same(kept, fresh.mesh())) << c.name;
        EXPECT_EQ(kept.vertices.size(), static_cast<std::size_t>(c.quads * 6 + 1)) << c.name;
    }
}

TEST(UiMeshStream, GlyphsStreamTopEdgeAtZeroOneFiveAndImagesKeepTheirQuadOrder) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& rt = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 50});
    auto& t = rt.gameObject().addComponent<Text>();
    t.fontSize = 20;
    t.text = "ab";
    t.Rebuild();
    VertexHelper vh;
    vh.mesh() = t.mesh();
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 12u);
    // Each glyph is two triangles, 0 1 2 and 3 4 5, so corners 0, 1 and 5 lie on the top edge and
    // 2, 3 and 4 on the bottom one.
    for (int g = 0; g < 2; ++g) {
        float top = stream[g * 6].position.y, bottom = stream[g * 6 + 2].position.y;
        EXPECT_GT(top, bottom);
        for (int k : {0, 1, 5}) EXPECT_FLOAT_EQ(stream[g * 6 + k].position.y, top) << g << "/" << k;
        for (int k : {2, 3, 4}) EXPECT_FLOAT_EQ(stream[g * 6 + k].position.y, bottom) << g << "/" << k;
    }
    // Back as a triangle list: one index per vertex, in order; a dangling
    // vertex is kept but in no triangle.
    stream.pop_back();
    // Of the 11 vertices left, 0 to 8 make three whole triangles; 9 and 10 stay without an index.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
    EXPECT_EQ(vh.currentVertCount(), 11);
    ASSERT_EQ(vh.currentIndexCount(), 9);
    EXPECT_EQ(vh.mesh().indices[8], 8u);

    RectTransform& irt = node("Icon", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20});
    auto& img = irt.gameObject().addComponent<Image>();
    img.Rebuild();
    // A 10 by 20 rectangle about its centre runs from -5 to 5 and from -10 to 10, which makes
    // vertex 1 the top left corner.
    ASSERT_EQ(img.mesh().vertices.size(), 4u);
    EXPECT_EQ(img.mesh().vertices[0].position, (Vector3{-5, -10, 0})) << "bottom-left first";
    EXPECT_EQ(img.mesh().vertices[1].position, (Vector3{-5, 10, 0}));
}

TEST(UiMeshStream, DirtyMarksWaitForTheFramesPassAndLayoutRunsOncePerPass) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& rt = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 50});
    auto& t = rt.gameObject().addComponent<Text>();
    int calls = 0;
    // The handler takes the size from 14 to 13 in the first pass and to 12 in the second; in the
    // third it changes nothing, which ends the chain. Were its marks handled in the pass that runs
    // it, all three calls would fall into the first step.
    auto id = t.RegisterDirtyLayoutCallback([&] {
        ++calls;
        // A mark from the handler belongs to the next pass.
        if (t.fontSize > 12) t.setFontSize(t.fontSize - 1);
    });
    // Two setters mark the text before the step, yet the handler runs once: marks gather until the
    // pass.
    t.setFontSize(14);
    t.setText("abc");
    EXPECT_TRUE(t.layoutDirty());
    EXPECT_TRUE(t.mesh().vertices.empty()) << "nothing before the pass";
    engine.step(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.fontSize, 13);
    EXPECT_EQ(t.mesh().vertices.size(), 12u) << "rebuilt in the same pass";
    EXPECT_TRUE(t.layoutDirty());
    engine.step(0.016);
    engine.step(0.016);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t.fontSize, 12);
    engine.step(0.016);
    EXPECT_EQ(calls, 3) << "no new mark, no pass";
    t.UnregisterDirtyLayoutCallback(id);
    t.SetLayoutDirty();
    engine.step(0.016);
    EXPECT_EQ(calls, 3);
    // A destroyed graphic's marks are dropped.
    t.SetAllDirty();
    // The graphic is marked and then destroyed before the pass, so getting through the step is
    // itself the check.
    destroy(t.gameObject());
    engine.step(0.016);
}

TEST(UiMeshStream, TruncationAndBestFit) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& rt = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30});
    auto& t = rt.gameObject().addComponent<Text>();
    t.fontSize = 20; // a line is 24 high: one of three lines fits
    t.text = "aaaa\nbbbb\ncccc";
    t.Rebuild();
    EXPECT_EQ(t.mesh().vertices.size(), 4u * 4u) << "truncated to the first line";
    t.verticalOverflow = VerticalWrapMode::Overflow;
    t.Rebuild();
    EXPECT_EQ(t.mesh().vertices.size(), 12u * 4u);
    // Best fit: the largest whole size whose three lines fit 30 units: 8 (3 * 9.6).
    t.verticalOverflow = VerticalWrapMode::Truncate;
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 4;
    t.resizeTextMaxSize = 40;
    // Size 9 would need 3 * 10.8 = 32.4 units, more than the 30 there are.
    EXPECT_EQ(t.renderedFontSize(), 8);
    t.resizeTextMinSize = 9;
    EXPECT_EQ(t.renderedFontSize(), 9) << "the minimum when none fits";

    auto& rich = node("Rich", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30})
                     .gameObject()
                     .addComponent<RichText>();
    rich.fontSize = 20;
    rich.text = "aaaa\nbbbb";
    rich.Rebuild();
    EXPECT_EQ(rich.mesh().vertices.size(), 8u * 4u) << "overflow by default";
    rich.overflowMode = RichText::OverflowModes::Truncate;
    rich.Rebuild();
    EXPECT_EQ(rich.mesh().vertices.size(), 4u * 4u);
    // Two lines of 24 make 48, more than the 30 the rectangle starts with, so the pass has to grow
    // it even though the text is set to truncate.
    rich.autoSizeTextContainer = true;
    rich.SetLayoutDirty();
    engine.step(0.016);
    EXPECT_NEAR(rich.rectTransform()->rect().height, 48, 1e-3);
    EXPECT_NEAR(rich.rectTransform()->rect().width, rich.preferredWidth(), 1e-3);
}

} // namespace
} // namespace zq
