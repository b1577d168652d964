/*
 * Checks how the raw bytes of a content entry become a typed asset, or a null result with the
 * reason in an error string. Most tests go through the shared decoder table behind
 * AssetDecoder::decode; two build a table of their own, so they leave the shared one untouched.
 * Kinds that draw on other files, such as a sprite sheet, receive a sibling lookup that serves an
 * image from memory. The first test adds a form to the shared table and therefore resets it as its
 * last step.
 */
#include "platform/content/asset_decoder.h"
#include "platform/content/asset_decoders.h"
#include "platform/content/catalog.h"
#include "platform/content/content_module.h"
#include "platform/content/template_component_readers.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/render/sprite_atlas.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zq::content {
namespace {

// A kind a toolkit brings: a shader's source as its text.
struct ShaderSource : Asset {
    // Asking again under the same name has to give the same kind: kind() and the expectations
    // below each call this afresh and compare the results.
    static AssetKind registered() { return registerAssetKind("ShaderSource"); }
    AssetKind kind() const override { return registered(); }
    std::string code;
};

// The form reports trouble by throwing. The decoder turns that into a null asset whose error is
// the exception's text, as the empty shader below shows.
void addShaderForm(AssetDecoders& decoders) {
    decoders.add("ShaderSource", [](const AssetDecoders::Input& in) {
        if (in.bytes.empty()) throw std::runtime_error("an empty shader");
        auto s = std::make_shared<ShaderSource>();
        s->code = std::string(in.bytes);
        return s;
    });
}

// Stands in the readers' place of a module row that brings a decoder but no component readers.
void readNothing(TemplateComponentReaders&) {}

const ImageCaps kCaps{};

// Only the kind varies between the catalogs made here, so when one parses and another does not,
// the kind is the cause.
std::string catalogWith(const std::string& kind) {
    return R"({"format": "zq-catalog 1", "id": "main", "version": "1",
               "bundles": [{"name": "fx", "file": "fx.bundle", "size": 1, "hash": "00", "remote": false}],
               "entries": [{"address": "FX/glow", "kind": ")" +
           kind + R"(", "bundle": "fx", "entry": "glow.shader"}]})";
}

// The built-in kinds decode as before; a kind added through a content
// module decodes through its own form, and catalogs may name it.
TEST(AssetDecoders, AContentModuleAddsTheFormOfANewKind) {
    // This has to run before the module is applied, since registration is what makes the name
    // known to the catalog parser.
    ASSERT_THROW(Catalog::parse(catalogWith("ShaderSource")), CatalogError) << "not a kind yet";
    std::string error;
    // A name nobody registered still goes through decode without throwing; the result is null.
    EXPECT_FALSE(AssetDecoder::decode(assetKindFromName("ShaderSource"), "x", nullptr, kCaps, error));

    const ContentModule table[] = {{"shaders", &readNothing, &addShaderForm}};
    // Without explicit tables the module registers into the shared ones, which the catalog parser
    // and AssetDecoder::decode then consult.
    applyContentModules(table);
    EXPECT_EQ(Catalog::parse(catalogWith("ShaderSource")).entries.at(0).kind, ShaderSource::registered());

    auto a = AssetDecoder::decode(ShaderSource::registered(), "void main() {}", nullptr, kCaps, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(std::static_pointer_cast<ShaderSource>(a)->code, "void main() {}");
    // The empty payload reaches the module's own form, whose exception comes back as the error on
    // the next line.
    EXPECT_FALSE(AssetDecoder::decode(ShaderSource::registered(), "", nullptr, kCaps, error));
    EXPECT_EQ(error, "an empty shader");
    auto text = AssetDecoder::decode(AssetKind::TextAsset, "plain", nullptr, kCaps, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(std::static_pointer_cast<TextAsset>(text)->text, "plain");
    // One added kind does not loosen the check: other unknown names are still refused.
    EXPECT_THROW(Catalog::parse(catalogWith("NoSuchKind")), CatalogError);
    // The shader form went into the shared table; the reset keeps it from reaching tests that run
    // later in this process.
    AssetDecoders::ResetInstance();
}

TEST(AssetDecoders, AKindWithoutAFormSaysSo) {
    AssetDecoders decoders;
    // Registering a kind gives it a name but no way to decode it, so the message can name the kind
    // while the result stays null.
    const AssetKind bare = registerAssetKind("FormlessKind");
    std::string error;
    EXPECT_FALSE(decoders.decode(bare, {"bytes", nullptr, kCaps, nullptr}, error));
    EXPECT_EQ(error, "no payload form for the kind FormlessKind");
    // Any is no kind a payload can have, and the message leaves the name out.
    EXPECT_FALSE(decoders.decode(AssetKind::Any, {"bytes", nullptr, kCaps, nullptr}, error));
    EXPECT_EQ(error, "no payload form for this kind");
}

TEST(AssetDecoders, AContentTableIsCheckedBeforeAnythingRegisters) {
    TemplateComponentReaders readers;
    AssetDecoders decoders;
    // Static, so that the lambda can count without a capture; a lambda that captures would not
    // convert to the plain function pointer a module row takes.
    static int registered = 0;
    void (*count)(TemplateComponentReaders&) = [](TemplateComponentReaders&) { ++registered; };
    // The valid row stands first on purpose. If rows were registered while they were being
    // checked, it would have counted once before the hollow row, which brings neither hook, was
    // refused.
    const ContentModule empty[] = {{"first", count}, {"hollow", nullptr, nullptr}};
    // Both rows are sound alone; the repeated name is what gets the table refused.
    const ContentModule twice[] = {{"first", count}, {"first", count}};
    EXPECT_THROW(applyContentModules(empty, readers, decoders), std::invalid_argument);
    EXPECT_THROW(applyContentModules(twice, readers, decoders), std::invalid_argument);
    // Zero after two refused tables shows that both were checked to the end before the first hook
    // ran.
    EXPECT_EQ(registered, 0);
}

} // namespace
} // namespace zq::content

namespace zq::content {
namespace {

// A 2 x 1 true-colour TGA.
std::string twoPixels() {
    // The TGA header is 18 bytes long: image type at 2, width from 12, height from 14, bits per
    // pixel at 16. The sizes are little-endian, so setting the low byte is enough for small
    // values.
    std::string t(18, '\0');
    t[2] = 2;
    t[12] = 2;
    t[14] = 1;
    t[16] = 24;
    // Two pixels at 24 bits take 2 x 1 x 3 = 6 bytes, which follow the header directly.
    return t + std::string(6, '\x7f');
}

// The sprite tags' indexes follow the asset's table when it has one.
TEST(AssetDecoders, ARichTextSpriteAssetKeepsItsTableOrder) {
    // Plays the lookup of files beside the asset. A name it does not know gives nullopt, so only
    // the sheet can be found.
    auto sibling = [](const std::string& name) -> std::optional<std::string> {
        if (name == "sheet.tga") return twoPixels();
        return std::nullopt;
    };
    std::string error;
    // The table lists b before a, the reverse of alphabetical order, so index 0 giving b can only
    // come from the table and not from sorted names.
    auto a = AssetDecoder::decode(AssetKind::RichTextSpriteAsset,
                                  R"({"texture": "sheet.tga", "sprites": {"b": [0, 0, 1, 1], "a": [1, 0, 1, 1]},
                                      "table": ["b", "a"]})",
                                  sibling, kCaps, error);
    auto asset = std::dynamic_pointer_cast<RichTextSpriteAsset>(a);
    ASSERT_TRUE(asset) << error;
    ASSERT_TRUE(asset->spriteAt(0));
    EXPECT_EQ(asset->spriteAt(0)->name, "b");
    EXPECT_EQ(asset->spriteAt(1)->name, "a");
    // Two sprites fill the indexes 0 and 1; the first index past them gives null rather than an
    // error.
    EXPECT_EQ(asset->spriteAt(2), nullptr);
    EXPECT_EQ(asset->spriteNamed("a")->name, "a");
    // A table entry without a sprite would leave an index that leads nowhere, so the whole asset
    // is refused.
    EXPECT_FALSE(AssetDecoder::decode(AssetKind::RichTextSpriteAsset,
                                      R"({"texture": "sheet.tga", "sprites": {"a": [0, 0, 1, 1]}, "table": ["z"]})",
                                      sibling, kCaps, error));
    EXPECT_EQ(error, "sprite table names a sprite the asset does not have");
}

// An atlas sprite may carry a tight mesh: its vertices in pixels from the
// rectangle's corner become sprite units round the pivot, with their uv.
TEST(AssetDecoders, AnAtlasSpriteKeepsItsPolygonMesh) {
    auto sibling = [](const std::string& name) -> std::optional<std::string> {
        if (name == "sheet.tga") return twoPixels();
        return std::nullopt;
    };
    auto decode = [&](const std::string& sprite, std::string& error) {
        // The cast passes a null result through, so a failed decode reaches the caller as null
        // with the error filled in.
        return std::dynamic_pointer_cast<SpriteAtlas>(AssetDecoder::decode(
            AssetKind::SpriteAtlas, R"({"texture": "sheet.tga", "sprites": {"s": )" + sprite + "}}", sibling, kCaps,
            error));
    };
    std::string error;
    // The 2 x 1 rectangle has its pivot at the centre, (1, 0.5), and 100 pixels make a unit.
    // Vertex (0, 0) becomes (-1, -0.5) / 100 = (-0.01, -0.005), and (1, 1) becomes (0, 0.005).
    auto a = decode(R"({"rect": [0, 0, 2, 1], "polygon": {"vertices": [[0, 0], [2, 0], [1, 1]], "triangles": [0, 2, 1]}})",
                    error);
    ASSERT_TRUE(a) << error;
    auto s = a->GetSprite("s");
    ASSERT_TRUE(s);
    // The index order is kept as written, 0 2 1, and not rewound.
    EXPECT_EQ(s->triangles(), (std::vector<std::uint16_t>{0, 2, 1}));
    const auto v = s->vertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].x, -0.01f);
    EXPECT_FLOAT_EQ(v[0].y, -0.005f);
    EXPECT_FLOAT_EQ(v[2].x, 0);
    EXPECT_FLOAT_EQ(v[2].y, 0.005f);
    const auto uv = s->uv();
    // The rectangle covers the whole 2 x 1 sheet, so uv is the vertex divided by that size: (2, 0)
    // gives u = 1 and (1, 1) gives (0.5, 1).
    EXPECT_FLOAT_EQ(uv[1].x, 1);
    EXPECT_FLOAT_EQ(uv[2].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[2].y, 1);
    auto plain = decode(R"({"rect": [0, 0, 2, 1]})", error);
    ASSERT_TRUE(plain) << error;
    // Two triangles of three indexes make the six.
    EXPECT_EQ(plain->GetSprite("s")->triangles().size(), 6u) << "no polygon: the quad";
    struct Bad {
        const char* sprite;
        const char* error;
    };
    // The first three break one rule apiece: index 3 with vertices 0 to 2, x = 3 in a rectangle 2
    // wide, and two indexes where a triangle needs three. The last has no rectangle at all, and
    // that is reported ahead of its empty polygon.
    for (Bad b : {Bad{R"({"rect": [0, 0, 2, 1], "polygon": {"vertices": [[0, 0], [2, 0], [1, 1]], "triangles": [0, 1, 3]}})",
                      "atlas sprite s: polygon index past the vertices"},
                  Bad{R"({"rect": [0, 0, 2, 1], "polygon": {"vertices": [[0, 0], [3, 0], [1, 1]], "triangles": [0, 1, 2]}})",
                      "atlas sprite s: polygon vertex outside the rectangle"},
                  Bad{R"({"rect": [0, 0, 2, 1], "polygon": {"vertices": [[0, 0], [2, 0], [1, 1]], "triangles": [0, 1]}})",
                      "atlas sprite s: polygon triangles are not in threes"},
                  Bad{R"({"polygon": {}})", "atlas sprite rectangle is not [x, y, w, h]"}}) {
        EXPECT_FALSE(decode(b.sprite, error)) << b.sprite;
        EXPECT_EQ(error, b.error) << b.sprite;
    }
}

// A node's pose comes from its template: a child placed, turned and scaled
// stands where the author put it, under its parent's pose; z and a whole
// rotation may be left out in a plane.
TEST(AssetDecoders, ATemplatePlacesTurnsAndScalesItsNodes) {
    std::string error;
    auto a = AssetDecoder::decode(AssetKind::ObjectTemplate,
                                  R"({"name": "level", "position": [1, 2], "scale": [2, 2],
                                      "children": [{"name": "pin", "position": [0.5, -1, 3], "rotation": 90},
                                                   {"name": "stone", "rotation": [0, 0, 45], "scale": [1, 3, 2]},
                                                   {"name": "plain"}]})",
                                  nullptr, kCaps, error);
    ASSERT_TRUE(a) << error;
    auto& root = std::static_pointer_cast<ObjectTemplate>(a)->root->transform();
    // Left-out z values differ by field: 0 for a position, 1 for a scale, so that a flat node is
    // not squashed to nothing.
    EXPECT_EQ(root.localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(root.localScale(), (Vector3{2, 2, 1}));
    Transform* pin = root.find("pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->localPosition(), (Vector3{0.5f, -1, 3}));
    // A rotation given as one number turns about z, in degrees.
    EXPECT_TRUE(math::approx(pin->localEulerAngles(), {0, 0, 90}));
    // The world position is the parent's position plus its scale times the local one: (1 + 2 x
    // 0.5, 2 + 2 x -1, 0 + 1 x 3) = (2, 0, 3).
    EXPECT_TRUE(math::approx(pin->position(), {2, 0, 3})) << "the root's z scale stays 1 when left out";
    Transform* stone = root.find("stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(math::approx(stone->localEulerAngles(), {0, 0, 45}));
    EXPECT_EQ(stone->localScale(), (Vector3{1, 3, 2}));
    Transform* plain = root.find("plain");
    ASSERT_NE(plain, nullptr);
    // A node with no pose fields gets the identity pose: origin, scale one, no turn.
    EXPECT_EQ(plain->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(plain->localScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(math::approx(plain->localRotation(), Quaternion{}));
}

// A pose of the wrong shape fails the whole template with the field named.
TEST(AssetDecoders, APoseOfTheWrongShapeFailsTheTemplate) {
    struct Case {
        const char* node;
        const char* reason;
    };
    // The cases cover too few and too many elements, an object or a string in place of an array,
    // an element of the wrong type, and 1e39, which is a valid double but lies beyond the largest
    // float, about 3.4e38.
    for (const Case& c : {Case{R"("position": [1])", "position is not [x, y] or [x, y, z]"},
                          Case{R"("position": [1, 2, 3, 4])", "position is not [x, y] or [x, y, z]"},
                          Case{R"("scale": {"x": 1})", "scale is not [x, y] or [x, y, z]"},
                          Case{R"("rotation": "90")", "rotation is not [x, y] or [x, y, z]"},
                          Case{R"("position": [1, "2"])", "position holds an element that is not a number"},
                          Case{R"("scale": [1, 1e39])", "scale holds an element that is not finite"}}) {
        std::string error;
        // The faulty pose sits on a child, so the test also shows that a fault below the root
        // brings down the whole template.
        const std::string text = std::string(R"({"name": "level", "children": [{"name": "pin", )") + c.node + "}]}";
        EXPECT_FALSE(AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, kCaps, error)) << c.node;
        // Only the reason is looked for, which leaves the decoder free to put the node or other
        // context around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.node << ": " << error;
    }
}

} // namespace
} // namespace zq::content
