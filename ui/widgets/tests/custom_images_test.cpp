/*
 * Checks the meshes and hit tests of the custom image widgets, using textures and sprites made in
 * memory. Mesh tests set the widget's fields, call Rebuild and only then read the vertices and
 * indices. Hit tests write alpha into chosen texels, let the mask start with a step and cast at
 * screen points around (540, 960), where the centred widgets lie. Expected numbers follow from the
 * rectangle, the sprite border and the texture size.
 */
#include "platform/base/log.h"
#include "platform/render/texture_2d.h"
#include "ui/widgets/sliced_and_filled_image.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_irregular_raycast_mask.h"
#include "ui/widgets/zq_no_drawing_ray_cast.h"
#include "ui/widgets/zq_polygon_image.h"
#include "ui/widgets/zq_ui_circle_image.h"

#include <cmath>
#include <vector>

namespace zq::widgettest {
namespace {

std::shared_ptr<Texture2D> texture(int w, int h, std::uint8_t alpha = 255) {
    auto t = std::make_shared<Texture2D>();
    t->name = "tex";
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<std::size_t>(w * h * 4), 255);
    // Pixels have four bytes with alpha last, so the loop touches bytes 3, 7, 11 and so on and
    // leaves the colour white.
    for (std::size_t k = 3; k < t->pixels.size(); k += 4) t->pixels[k] = alpha;
    return t;
}

// In the border, x is the left width and z the right one, in texture pixels.
std::shared_ptr<Sprite> sprite(int w, int h, Vector4 border = {}) {
    auto s = Sprite::whole(texture(w, h));
    s->border = border;
    return s;
}

// Puts a widget of type T on the canvas with a centred pivot, so local positions run from minus
// half the size to plus half.
struct CustomImages : WidgetWorld {
    template <class T>
    T& on(Vector2 size) {
        return rect("img", &canvas->transform(), size, {0.5f, 0.5f}, {0.5f, 0.5f}).gameObject().template addComponent<T>();
    }
};

TEST_F(CustomImages, SlicedAndFilledKeepsBothCapsAndCutsThemWhenTooShort) {
    auto& img = on<SlicedAndFilledImage>({200, 40});
    img.sprite = sprite(100, 40, {20, 5, 30, 5});
    img.type = ImageType::Sliced;
    struct Case {
        float fill;
        float edges[4];
        float u1, u2;
    };
    // R.x is -100 (centred pivot); fill 0.1 is under the caps' ratio 0.25.
    for (const Case& c : {Case{0.1f, {0, 10, 10, 20}, 0.1f, 0.9f}, Case{1, {0, 20, 170, 200}, 0.2f, 0.7f}}) {
        // At full fill the caps keep their 20 and 30 units and the middle takes the rest, giving
        // edges 0, 20, 170, 200 and texture cuts at 20/100 and 70/100. At 0.1 only 20 units are
        // left, less than the 50 of both caps, so each cap gets 10 and the middle none; the caps
        // are cut, not squeezed, hence 0.1 and 0.9.
        img.fillAmount = c.fill;
        img.Rebuild();
        const auto& vs = img.mesh().vertices;
        ASSERT_EQ(vs.size(), 12u) << c.fill;
        ASSERT_EQ(img.mesh().indices.size(), 18u);
        // Each column is a quad of four vertices: the first is bottom left, the second top left,
        // the third on the right edge.
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(vs[static_cast<std::size_t>(j * 4)].position.x, c.edges[j] - 100) << c.fill << " column " << j;
            EXPECT_FLOAT_EQ(vs[static_cast<std::size_t>(j * 4 + 2)].position.x, c.edges[j + 1] - 100);
            EXPECT_FLOAT_EQ(vs[static_cast<std::size_t>(j * 4)].position.y, -20);
            EXPECT_FLOAT_EQ(vs[static_cast<std::size_t>(j * 4 + 1)].uv0.y, 1);
        }
        EXPECT_NEAR(vs[4].uv0.x, c.u1, 1e-5);
        EXPECT_NEAR(vs[8].uv0.x, c.u2, 1e-5);
        EXPECT_NEAR(vs[10].uv0.x, 1, 1e-5) << "the outer right edge";
    }
    // Borders wider together than the bar share it; another type draws as the toolkit's image.
    img.sprite->border = {300, 0, 100, 0};
    // The borders ask for 300 + 100 = 400 on a bar of 200, so both are halved; the left one ends
    // at 150, or 50 from the centre.
    img.fillAmount = 1;
    img.Rebuild();
    EXPECT_FLOAT_EQ(img.mesh().vertices[4].position.x, 150 - 100);
    img.type = ImageType::Simple;
    img.Rebuild();
    EXPECT_EQ(img.mesh().vertices.size(), 4u);
    // The override sprite is the one drawn.
    img.type = ImageType::Sliced;
    img.sprite.reset();
    img.overrideSprite = sprite(50, 40, {10, 0, 10, 0});
    // Leaves 0.05 × 200 = 10 units, 5 for each cap, which is a tenth of the 50 pixel texture.
    img.fillAmount = 0.05f;
    img.Rebuild();
    ASSERT_EQ(img.mesh().vertices.size(), 12u);
    EXPECT_NEAR(img.mesh().vertices[4].uv0.x, 0.05f * 200 * 0.5f / 50, 1e-5);
}

TEST_F(CustomImages, CircleDiscsRingsAndPartialFills) {
    auto& c = on<ZqUICircleImage>({100, 100});
    struct Case {
        bool fill;
        float percent;
        int segments;
        std::size_t vertices, triangles;
    };
    // A full disc of 20 segments has a centre and 20 rim points, a ring has an inner and an outer
    // point per segment. A half fill uses 10 rim positions and, not being closed, 9 slices: 9
    // triangles for the disc, 18 for the ring. At zero percent the disc still has its centre
    // vertex. Without a positive segment count nothing is built.
    for (const Case& k : {Case{true, 1, 20, 21, 20}, Case{false, 1, 20, 40, 40}, Case{true, 0.5f, 20, 11, 9},
                          Case{false, 0.5f, 20, 20, 18}, Case{true, 0, 20, 1, 0}, Case{false, 0, 20, 0, 0},
                          Case{true, 1, 0, 0, 0}, Case{false, 1, -3, 0, 0}}) {
        c.Fill = k.fill;
        c.FillPercent = k.percent;
        c.Segements = k.segments;
        c.Rebuild();
        EXPECT_EQ(c.mesh().vertices.size(), k.vertices) << k.fill << " " << k.percent << " " << k.segments;
        EXPECT_EQ(c.mesh().indices.size(), k.triangles * 3) << k.fill << " " << k.percent << " " << k.segments;
    }
    // Half of 20 segments ends at 9 × 18° = 162°.
    c.Fill = true;
    c.FillPercent = 0.5f;
    c.Segements = 20;
    c.Rebuild();
    const auto& last = c.mesh().vertices.back();
    const float a = 162 * 3.14159265f / 180;
    EXPECT_NEAR(last.position.x, 50 * std::cos(a), 1e-3);
    EXPECT_NEAR(last.position.y, 50 * std::sin(a), 1e-3);
    EXPECT_EQ(c.mesh().vertices[0].normal, (Vector3{0, 0, -1})) << "the toolkit's vertex";
    // A closing disc names its first rim vertex; texture laid over the rectangle.
    c.sprite = sprite(64, 64);
    c.FillPercent = 1;
    c.Rebuild();
    EXPECT_EQ(c.mesh().indices.back(), 1u);
    EXPECT_NEAR(c.mesh().vertices[1].uv0.x, 1, 1e-5) << "angle 0 is the right edge";
    EXPECT_NEAR(c.mesh().vertices[0].uv0.y, 0.5f, 1e-5);
    // A thick ring is clamped to half the width when the size changes.
    c.Thickness = 80;
    c.rectTransform()->setSizeDelta({60, 100});
    c.Rebuild();
    // The clamped value is written back to the field, so it would stay at 30 when the widget grows
    // again; the next step sets it anew.
    EXPECT_FLOAT_EQ(c.Thickness, 30);
    // A pivot off the centre still draws the circle in the middle of its rectangle.
    c.Thickness = 5;
    c.rectTransform()->setSizeDelta({100, 100});
    c.rectTransform()->setPivot({0, 0});
    c.Fill = true;
    c.Rebuild();
    // With the pivot in the corner, local positions start there, and the centre of a 100 x 100
    // rectangle is (50, 50).
    EXPECT_EQ(c.mesh().vertices[0].position, (Vector3{50, 50, 0}));
    EXPECT_NEAR(c.mesh().vertices[1].position.x, 100, 1e-4);
    c.rectTransform()->setPivot({0.5f, 0.5f});
    c.rectTransform()->setSizeDelta({0, 100});
    c.Rebuild();
    EXPECT_TRUE(c.mesh().vertices.empty()) << "an empty rectangle draws nothing";
}

TEST_F(CustomImages, PolygonSpritesReplaceTheQuadOnlyWhenTheyAreNotOne) {
    auto& img = on<Image>({100, 50});
    auto& poly = img.gameObject().addComponent<ZqPolygonImage>();
    img.sprite = sprite(100, 100);
    img.Rebuild();
    EXPECT_EQ(img.mesh().vertices.size(), 4u) << "a 6-index sprite keeps the quad";
    // A triangle fan of five: a diamond with its centre, over the whole box.
    Sprite::Polygon p;
    // The polygon's bounds run from -0.5 to 0.5 on both axes and are stretched over the 100 x 50
    // rectangle, so the top point lands at y = 25 and the right one at x = 50. The texture
    // coordinates are used as given.
    p.vertices = {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}};
    p.uv = {{0.5f, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}, {0, 0.5f}};
    p.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    img.sprite->setPolygon(p);
    img.color = {1, 0, 0, 1};
    img.Rebuild();
    const auto& vs = img.mesh().vertices;
    ASSERT_EQ(vs.size(), 5u);
    EXPECT_EQ(img.mesh().indices.size(), 12u);
    EXPECT_EQ(vs[1].position, (Vector3{0, 25, 0})) << "the top of the box is the rectangle's";
    EXPECT_EQ(vs[2].position, (Vector3{50, 0, 0}));
    EXPECT_EQ(vs[2].uv0, (Vector4{1, 0.5f, 0, 0}));
    EXPECT_EQ(vs[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(vs[0].normal, Vector3{}) << "other channels zero";
    // Index 9 has no vertex among the five, and setPolygon refuses it when called, before a mesh
    // is built from it.
    p.triangles = {0, 1, 9};
    EXPECT_THROW(img.sprite->setPolygon(p), std::invalid_argument);
    // Disabled, or another image type: the quad.
    poly.setEnabled(false);
    img.Rebuild();
    EXPECT_EQ(img.mesh().vertices.size(), 4u);
    poly.setEnabled(true);
    img.type = ImageType::Sliced;
    img.Rebuild();
    EXPECT_NE(img.mesh().vertices.size(), 5u);
}

TEST_F(CustomImages, AlphaFilterAtTheThresholdTheFarEdgeAndAnUnreadableTexture) {
    LogCapture log;
    auto& img = on<Image>({40, 40});
    // A 4 x 4 texture: opaque left half, half-transparent right half.
    auto tex = texture(4, 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) tex->pixels[static_cast<std::size_t>((y * 4 + x) * 4 + 3)] = 128;
    img.sprite = Sprite::whole(tex);
    auto& mask = img.gameObject().addComponent<ZqIrregularRaycastMask>();
    mask.alpahThreshold = 128 / 255.0f;
    step();
    const Vector2 centre{540, 960};
    // The image is 40 wide over 4 texels, 10 units each. The point 15 left of the centre falls in
    // texel 0, the one 15 right in texel 3.
    EXPECT_TRUE(img.Raycast(centre + Vector2{-15, 0}));
    EXPECT_FALSE(img.Raycast(centre + Vector2{15, 0})) << "alpha at the threshold is no hit";
    // The right half has an alpha of 128/255, about 0.5, which now exceeds the threshold. The
    // corner point works out to texel 4, one past the last, and is held at 3.
    mask.alpahThreshold = 0.4f;
    EXPECT_TRUE(img.Raycast(centre + Vector2{20, 20})) << "the far corner reads the last texel";
    // No sprite: a plain hit.
    img.sprite.reset();
    EXPECT_TRUE(img.Raycast(centre + Vector2{15, 0}));
    img.sprite = Sprite::whole(tex);
    tex->isReadable = false;
    mask.alpahThreshold = 0.9f;
    // The first cast on the unreadable texture logs the error and misses. The next one hits
    // despite the 0.9 threshold, because the mask no longer takes part, and after the step the
    // component is gone.
    EXPECT_FALSE(img.Raycast(centre + Vector2{15, 0}));
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.texts(LogLevel::Error)[0].starts_with(
        std::string(ZqIrregularRaycastMask::kNotReadable) + "Texture 'tex' is not readable"));
    EXPECT_TRUE(img.Raycast(centre + Vector2{15, 0})) << "answers as absent";
    step();
    EXPECT_FALSE(img.gameObject().getComponent<ZqIrregularRaycastMask>());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(CustomImages, SlicedAlphaFilterMapsBordersOneToOne) {
    auto& img = on<Image>({100, 10});
    auto tex = texture(10, 1, 0);
    tex->pixels[3] = 255;                          // the first texel opaque
    tex->pixels[static_cast<std::size_t>(5 * 4 + 3)] = 255; // the centre texel
    img.sprite = Sprite::whole(tex);
    img.sprite->border = {1, 0, 1, 0};
    img.type = ImageType::Sliced;
    img.gameObject().addComponent<ZqIrregularRaycastMask>();
    step();
    const float left = 540 - 50;
    // The 1 unit borders map straight to the outer texels: 0.5 reads texel 0 and 1.5 reads texel
    // 1. Between them 98 units cover 8 texels, so 50 gives 1 + 49 × 8 / 98 = 5.
    EXPECT_TRUE(img.Raycast({left + 0.5f, 960}));
    EXPECT_FALSE(img.Raycast({left + 1.5f, 960})) << "still texel 1 past the border";
    EXPECT_TRUE(img.Raycast({left + 50, 960})) << "the stretched centre: texel 5";
    img.rectTransform()->setSizeDelta({2, 10});
    tex->pixels[static_cast<std::size_t>(1 * 4 + 3)] = 255;
    // At a width of 2 the two borders fill the rectangle and no centre is left to scale by. The
    // point at x = 1 reads texel 1, which was made opaque for this check.
    EXPECT_TRUE(img.Raycast({540, 960})) << "a centre of no width maps to its border";
}

TEST_F(CustomImages, NoDrawingRayCastCatchesWithoutDrawing) {
    auto& g = on<ZqNoDrawingRayCast>({50, 50});
    // Marking the graphic dirty has no effect here, so it asks for no redraw, yet its 50 x 50
    // rectangle still takes hits: 30 from the centre is outside the half width of 25.
    g.SetVerticesDirty();
    g.SetMaterialDirty();
    EXPECT_FALSE(g.verticesDirty());
    EXPECT_FALSE(g.materialDirty());
    g.Rebuild();
    EXPECT_TRUE(g.mesh().vertices.empty());
    EXPECT_TRUE(g.Raycast({540, 960}));
    EXPECT_FALSE(g.Raycast({540 + 30, 960}));
}

} // namespace
} // namespace zq::widgettest
