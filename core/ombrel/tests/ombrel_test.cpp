/*
 * Checks the layout records, the OmbrelMeta component and its template reader. The first tests
 * build records directly and read them back, partly through their interfaces. The later ones
 * create an Engine, then objects, and follow OmbrelMeta through reading, link resolution and
 * copying. Tables of rows hold inputs beside expected results, with SCOPED_TRACE naming the row
 * that failed.
 */
#include "core/ombrel/alpha_component.h"
#include "core/ombrel/button_component.h"
#include "core/ombrel/canvas_component.h"
#include "core/ombrel/const.h"
#include "core/ombrel/grid_layout_component.h"
#include "core/ombrel/horizontal_layout_component.h"
#include "core/ombrel/horizontal_list_component.h"
#include "core/ombrel/horizontal_scrollbar_component.h"
#include "core/ombrel/image_component.h"
#include "core/ombrel/input_field_component.h"
#include "core/ombrel/layout_info.h"
#include "core/ombrel/mask_component.h"
#include "core/ombrel/object_element.h"
#include "core/ombrel/ombrel_meta.h"
#include "core/ombrel/ombrel_meta_reader.h"
#include "core/ombrel/sprite_asset.h"
#include "core/ombrel/text_component.h"
#include "core/ombrel/vertical_layout_component.h"
#include "core/ombrel/vertical_list_component.h"
#include "core/ombrel/vertical_scrollbar_component.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace zq::OmbrelEng {
namespace {

TEST(OmbrelEng, BordersSpriteAssetsAndTheFormatVersion) {
    EXPECT_STREQ(Const::FormatVersion, "12");
    // Borders are written top, right, bottom, left and vectors left, bottom, right, top, so the
    // expected numbers appear reversed: {-5, 7, 9, 11} becomes {11, 9, 7, -5}.
    struct {
        Border border;
        Vector4 vector;
    } rows[] = {
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{-5, 7, 9, 11}, {11, 9, 7, -5}},
    };
    for (auto& r : rows) EXPECT_EQ(r.border.ToVector4(), r.vector);

    SpriteAsset s("bg.png", 7, {64, 32}, "u", Border(1, 2, 3, 4));
    // Refers to the same object as s, so the changes made through the setters below must show
    // through the interface.
    const IAsset& a = s;
    EXPECT_STREQ(SpriteAsset::TypeString, "sprite");
    EXPECT_EQ(a.FileName(), "bg.png");
    EXPECT_EQ(a.Hash(), 7u);
    EXPECT_EQ(a.UserData(), "u");
    s.SetFileName("btn.png");
    // The largest 32-bit value, to show that the hash is kept at full width.
    s.SetHash(0xFFFFFFFFu);
    s.SetSize({8, 8});
    s.SetUserData("v");
    s.SetBorder(Border(2, 2, 2, 2));
    EXPECT_EQ(a.FileName(), "btn.png");
    EXPECT_EQ(a.Hash(), 0xFFFFFFFFu);
    EXPECT_EQ(s.Size(), (Vector2{8, 8}));
    EXPECT_EQ(a.UserData(), "v");
    EXPECT_EQ(s.Border().ToVector4(), (Vector4{2, 2, 2, 2}));
}

TEST(OmbrelEng, ComponentsCarryTheirTagsAndValues) {
    // Passed to both scroll bars below, which take their image by value and so hold their own
    // copies.
    ImageComponent bar("bar", Color{1, 0, 0, 1}, Vector2Int{0, -1});
    std::vector<SpecialSpacing> pairs{{"a", "b", 4}, {"b", "c", 8}};
    // The order is tied to the tags table and to the fixed indices 3, 6, 8, 9 and 12 used further
    // down; inserting a component means updating them all.
    std::vector<std::shared_ptr<const IComponent>> all{
        std::make_shared<ImageComponent>("bg", std::nullopt, std::nullopt),
        std::make_shared<MaskComponent>("round"),
        std::make_shared<AlphaComponent>(0.5f),
        std::make_shared<TextComponent>("Hi", 24.0f, std::nullopt, Color{0, 0, 0, 1}, std::nullopt,
                                        TextComponent::TextAlign::MiddleCenter, "Default", true,
                                        std::nullopt),
        std::make_shared<ButtonComponent>(),
        std::make_shared<CanvasComponent>(),
        std::make_shared<VerticalScrollbarComponent>(bar),
        std::make_shared<HorizontalScrollbarComponent>(bar),
        std::make_shared<VerticalListComponent>(2.0f, 1.0f, std::nullopt, pairs),
        std::make_shared<HorizontalListComponent>(std::nullopt, 3.0f, 4.0f, std::vector<SpecialSpacing>{}),
        std::make_shared<HorizontalLayoutComponent>(6.0f),
        std::make_shared<VerticalLayoutComponent>(std::nullopt),
        std::make_shared<GridLayoutComponent>(1.0f, 2.0f),
        std::make_shared<InputFieldComponent>(),
    };
    const char* tags[] = {"image",
                          "mask",
                          "alpha",
                          "text",
                          "button",
                          "canvas",
                          "vertical_scrollbar",
                          "horizontal_scrollbar",
                          "vertical_list",
                          "horizontal_list",
                          "horizontal_layout",
                          "vertical_layout",
                          "grid_layout",
                          "inputfield"};
    // Fatal on purpose: with unequal sizes the loop would index past the end of tags.
    ASSERT_EQ(all.size(), std::size(tags));
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_STREQ(all[i]->typeString(), tags[i]);

    // A static_cast has no runtime check; it holds because entry 3 was made as a TextComponent.
    auto& text = static_cast<const TextComponent&>(*all[3]);
    EXPECT_EQ(text.Text(), "Hi");
    EXPECT_EQ(text.Size(), 24.0f);
    // The text colour was given as nullopt and the outline as Color{0, 0, 0, 1}, so one is absent
    // and the other has alpha 1. This catches the two being swapped.
    EXPECT_FALSE(text.Color());
    EXPECT_EQ(text.OutLineColor()->a, 1);
    EXPECT_EQ(text.Align(), TextComponent::TextAlign::MiddleCenter);
    // Pins the enumerator's number as well as its name.
    EXPECT_EQ(static_cast<int>(TextComponent::TextAlign::LowerRight), 8);
    EXPECT_EQ(text.Wrap(), true);
    EXPECT_FALSE(text.LineHeight());

    // Read through the interface, so the override is tested rather than the concrete getter.
    auto& scroll = static_cast<const IScrollbarComponent&>(*all[6]);
    EXPECT_EQ(scroll.Image().Sprite(), "bar");
    EXPECT_EQ(scroll.Image().Direction(), (Vector2Int{0, -1}));
    auto& list = static_cast<const IListComponent&>(*all[8]);
    EXPECT_EQ(list.Spacing(), 2.0f);
    ASSERT_EQ(list.SpacialSpacings().size(), 2u);
    EXPECT_EQ(list.SpacialSpacings()[1].Item1(), "b");
    // The second pair was {"b", "c", 8}, which shows that the order of pairs survives.
    EXPECT_EQ(list.SpacialSpacings()[1].Spacing(), 8);
    // Paddings are not part of IListComponent, hence the cast to the concrete list.
    EXPECT_FALSE(static_cast<const VerticalListComponent&>(*all[8]).PaddingBottom());
    EXPECT_EQ(static_cast<const HorizontalListComponent&>(*all[9]).PaddingRight(), 4.0f);
    EXPECT_EQ(static_cast<const GridLayoutComponent&>(*all[12]).SpacingY(), 2.0f);
}

TEST(OmbrelEng, ALayoutKeepsItsTreeAndMetadata) {
    // The child is named by id 2 alone; the root holds no pointer to it.
    auto root = std::make_shared<ObjectElement>(
        1, "Root", Vector2{0, 0}, Vector2{1080, 1920}, AnchorXType::Stretch, AnchorYType::Stretch, 0.0f, true,
        std::vector<std::shared_ptr<const IComponent>>{std::make_shared<CanvasComponent>()},
        std::vector<std::uint32_t>{2});
    auto child = std::make_shared<ObjectElement>(
        2, "Ok", Vector2{10, -20}, Vector2{200, 80}, AnchorXType::Right, AnchorYType::Bottom, 90.0f, false,
        std::vector<std::shared_ptr<const IComponent>>{}, std::vector<std::uint32_t>{});
    // The layout shares ownership of both elements, so root and child remain usable for the checks
    // after it.
    LayoutInfo layout("login", 0xDEADBEEFu, Meta("12", "Designer", "3.1"), {{"theme", "dark"}}, 1,
                      {root, child});
    EXPECT_EQ(layout.Name(), "login");
    EXPECT_EQ(layout.Hash(), 0xDEADBEEFu);
    // Compares a std::string with a C string, so the text is compared and not the pointers.
    EXPECT_EQ(layout.Meta().OmbrelVersion(), Const::FormatVersion);
    EXPECT_EQ(layout.Meta().App(), "Designer");
    EXPECT_EQ(layout.Meta().AppVersion(), "3.1");
    EXPECT_EQ(layout.UserData().at("theme"), "dark");
    EXPECT_EQ(layout.Root(), 1u);
    ASSERT_EQ(layout.Elements().size(), 2u);
    // Position 1 holds the element with id 2: positions count from 0, while these ids start at 1.
    const IElement& e = *layout.Elements()[1];
    EXPECT_STREQ(e.typeString(), "object");
    EXPECT_EQ(e.Eid(), 2u);
    EXPECT_EQ(e.Position(), (Vector2{10, -20}));
    EXPECT_EQ(e.Size(), (Vector2{200, 80}));
    EXPECT_EQ(e.AnchorX(), AnchorXType::Right);
    EXPECT_EQ(e.AnchorY(), AnchorYType::Bottom);
    EXPECT_EQ(e.Rotation(), 90.0f);
    EXPECT_FALSE(child->Visible());
    EXPECT_EQ(root->Children(), (std::vector<std::uint32_t>{2}));
    EXPECT_STREQ(root->Components()[0]->typeString(), "canvas");
}

TEST(OmbrelMeta, FindUserDataTakesTheFirstOfAKeyAndNothingWithoutData) {
    Engine engine;
    GameObject& g = GameObject::create("Window");
    auto& meta = g.addComponent<OmbrelMeta>();
    // userData is still absent here; after emplace it is present but empty. Both must give no
    // result.
    EXPECT_FALSE(meta.FindUserData("a"));
    meta.userData.emplace();
    EXPECT_FALSE(meta.FindUserData("a"));
    // "a" occurs twice, so a lookup must return "1" and not "3"; "A" is a separate key with value
    // "2".
    meta.userData = std::vector<OmbrelMetaUserData>{{"a", "1"}, {"A", "2"}, {"a", "3"}};
    struct {
        const char* key;
        // A null value marks a key that must not be found.
        const char* value;
    } rows[] = {{"a", "1"}, {"A", "2"}, {"b", nullptr}, {"", nullptr}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.key);
        auto found = meta.FindUserData(r.key);
        // Stops the test on a mismatch, before found could be dereferenced while empty.
        ASSERT_EQ(found.has_value(), r.value != nullptr);
        if (r.value) {
            EXPECT_EQ(found->value, r.value);
        }
    }
    // Both references point at the object that carries the component, and are set before it is
    // copied.
    meta.root = Ref<GameObject>(g);
    meta.eidToObjects.push_back({1, Ref<GameObject>(g)});
    meta.hash = 42;
    // The copy must carry the hash, the free data and the element id, none of which depends on
    // object identity.
    GameObject& copy = instantiate(g);
    auto* c = copy.getComponent<OmbrelMeta>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->hash, 42u);
    EXPECT_EQ(c->FindUserData("a")->value, "1");
    ASSERT_EQ(c->eidToObjects.size(), 1u);
    EXPECT_EQ(c->eidToObjects[0].eid, 1u);
}

} // namespace
} // namespace zq::OmbrelEng

namespace zq {
namespace {

TEST(OmbrelMetaReader, TemplatesCarryTheHashAndTheFreeData) {
    Engine engine;
    content::TemplateComponentReaders readers;
    OmbrelMetaReader::registerInto(readers);
    struct {
        const char* entry;
        bool ok;
        std::uint32_t hash;
        int entries; // -1: no free data
    } rows[] = {
        {R"({"type": "OmbrelMeta", "hash": 4294967295, "userData": [{"key": "a", "value": "1"}]})", true,
         0xFFFFFFFFu, 1},
        {R"({"type": "OmbrelMeta"})", true, 0, -1},
        {R"({"type": "OmbrelMeta", "userData": []})", true, 0, 0},
        {R"({"type": "OmbrelMeta", "hash": 4294967296})", false, 0, -1},
        {R"({"type": "OmbrelMeta", "hash": -1})", false, 0, -1},
        {R"({"type": "OmbrelMeta", "userData": [{"key": "a"}]})", false, 0, -1},
        {R"({"type": "OmbrelMeta", "userData": {"a": "1"}})", false, 0, -1},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.entry);
        // A new object for each row, because the reader reuses a component it finds and would
        // otherwise carry values over from the row before.
        GameObject& g = GameObject::create("Node");
        std::string error;
        content::TemplateLinks links;
        // The reader signals bad input by throwing; here that is expected to arrive as a false
        // result.
        EXPECT_EQ(readers.read(g, nlohmann::json::parse(r.entry), links, error), r.ok) << error;
        // Rejected rows end here, so their hash and entries columns are not compared.
        if (!r.ok) continue;
        auto* m = g.getComponent<OmbrelMeta>();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->hash, r.hash);
        EXPECT_EQ(m->userData ? static_cast<int>(m->userData->size()) : -1, r.entries);
    }
}

TEST(OmbrelMetaReader, RootAndElementObjectsFollowEachCopy) {
    // Declared first and therefore destroyed last, after the template and the links.
    Engine engine;
    content::TemplateComponentReaders readers;
    OmbrelMetaReader::registerInto(readers);
    auto tree = GameObject::createTemplate("Layout");
    // The tree is Layout, then Panel, then Icon. Paths start below the root, so the icon is
    // "Panel/Icon" without "Layout".
    GameObject& panel = GameObject::create("Panel", &tree->transform());
    GameObject::create("Icon", &panel.transform());
    std::string error;
    content::TemplateLinks links;
    // Reading records the paths; the references are filled by resolve below, which must run before
    // the copy is made.
    ASSERT_TRUE(readers.read(*tree,
                             nlohmann::json::parse(R"({"type": "OmbrelMeta", "root": "Panel", "eidToObjects":
                                 [{"eid": 7, "gameObject": "Panel/Icon"}, {"eid": 9, "gameObject": ""}]})"),
                             links, error))
        << error;
    ASSERT_TRUE(links.resolve(*tree, error)) << error;
    GameObject& copy = instantiate(*tree);
    auto* m = copy.getComponent<OmbrelMeta>();
    ASSERT_TRUE(m);
    // Compares addresses: the copy's root must be its own Panel, not the template's.
    EXPECT_EQ(m->root.get(), &copy.transform().find("Panel")->gameObject());
    ASSERT_EQ(m->eidToObjects.size(), 2u);
    EXPECT_EQ(m->eidToObjects[0].eid, 7u);
    EXPECT_EQ(m->eidToObjects[0].gameObject.get(), &copy.transform().find("Panel/Icon")->gameObject());
    // The empty path stood for the template's root node, so in the copy it must lead to the copy
    // itself.
    EXPECT_EQ(m->eidToObjects[1].gameObject.get(), &copy);
    // The template keeps its own.
    EXPECT_EQ(tree->getComponent<OmbrelMeta>()->root.get(), &panel);

    // Fresh links, so that the error below can come from this entry's path alone.
    content::TemplateLinks missing;
    // Reading succeeds because any string is accepted as a path at this stage; the unknown node
    // shows up when the links are resolved.
    ASSERT_TRUE(readers.read(*tree, nlohmann::json::parse(R"({"type": "OmbrelMeta", "root": "Nowhere"})"),
                             missing, error));
    EXPECT_FALSE(missing.resolve(*tree, error));
    EXPECT_EQ(error, "root names no node \"Nowhere\"");
    // A number is refused during reading, before a link is recorded.
    EXPECT_FALSE(
        readers.read(*tree, nlohmann::json::parse(R"({"type": "OmbrelMeta", "root": 3})"), missing, error));
}

} // namespace
} // namespace zq
