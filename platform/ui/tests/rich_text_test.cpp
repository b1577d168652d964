/*
 * Tests text with inline sprites and the controls around it: how sprite tags become glyphs, how an
 * input field counts its caret over them, how the selection moves, and how a scroll view follows
 * its bar. Input goes through the event system: selecting a field gives it the focus, typed text
 * reaches the selected field, and dropping the selection reports the text it ends with. Positions
 * come in two kinds, shown glyphs and characters of the string; a whole sprite tag is one glyph
 * but many characters.
 */
#include "platform/engine/engine.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/tests/ui_builder.h"
#include "platform/ui/touch_screen_keyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zq {
namespace {

using namespace uitest;

// Three 20 x 20 sprites, one 40 x 20, in a 100 x 20 texture.
std::shared_ptr<RichTextSpriteAsset> emojiAsset(std::vector<std::string> table = {}) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture = std::make_shared<Texture2D>();
    atlas->texture->width = 100;
    atlas->texture->height = 20;
    // The sprites share the atlas texture and lie side by side from x 0, 20, 40 and 60, the last
    // one ending at 100.
    auto add = [&](const std::string& name, float x, float w) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = atlas->texture;
        s->rect = {x, 0, w, 20};
        atlas->sprites[name] = s;
    };
    add("emoji_icon_0", 0, 20);
    add("emoji_icon_1", 20, 20);
    add("emoji_icon_10", 40, 20);
    add("wide", 60, 40);
    auto asset = std::make_shared<RichTextSpriteAsset>();
    asset->sprites = atlas;
    // The table gives the order that sprite indices count in; left empty, the index falls back to
    // the atlas names.
    asset->table = std::move(table);
    return asset;
}

TEST(UiRichText, SpriteTagsAreOneGlyphEachByIndexOrName) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    auto& t = node("Label", &root.transform(), {0, 0}, {0, 0}, {400, 40}).gameObject().addComponent<RichText>();
    t.fontSize = 20;
    t.spriteAsset = emojiAsset({"emoji_icon_0", "emoji_icon_1", "emoji_icon_10", "wide"});
    // The source of a glyph is where its tag or letter starts in the string: the first tag fills
    // characters 1 to 10, so b is at 11. Index 9 is past the four names of the table.
    t.text = "a<sprite=1>b<sprite name=\"wide\"><sprite=9>";
    auto l = t.Lay(-1);
    ASSERT_EQ(l.glyphs.size(), 5u);
    EXPECT_TRUE(l.glyphs[1].isSprite);
    ASSERT_NE(l.glyphs[1].sprite, nullptr);
    EXPECT_EQ(l.glyphs[1].sprite->name, "emoji_icon_1");
    EXPECT_EQ(l.glyphs[1].source, 1u);
    EXPECT_EQ(l.glyphs[2].source, 11u);
    // A 20-high box at font size 20: square sprites 20 wide, the wide one 40.
    EXPECT_FLOAT_EQ(l.glyphs[1].advance, 20);
    EXPECT_FLOAT_EQ(l.glyphs[3].advance, 40);
    // A missing index is an empty glyph: one caret place, no width, nothing drawn.
    EXPECT_TRUE(l.glyphs[4].isSprite);
    EXPECT_EQ(l.glyphs[4].sprite, nullptr);
    EXPECT_FLOAT_EQ(l.glyphs[4].advance, 0);
    // Letters are half the font size wide, 10 each, and the sprites 20 and 40: 80 in all, with
    // nothing for the missing one.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 10 + 20 + 10 + 40);
    t.Rebuild();
    // Two letters and two sprites are drawn, four vertices each. Vertex 4 therefore starts the
    // second glyph, whose sprite begins at x 20 of 100, hence 0.2 below.
    EXPECT_EQ(t.mesh().vertices.size(), 4u * 4u);
    // The sprite quad samples its own rectangle of the texture.
    EXPECT_NEAR(t.mesh().vertices[4].uv0.x, 0.2f, 1e-5);

    // Without a table the index runs over the names in their sorted order.
    t.spriteAsset = emojiAsset();
    // The names sort as text, so index 2 is the third name in that order.
    t.text = "<sprite=2>";
    ASSERT_NE(t.Lay(-1).glyphs[0].sprite, nullptr);
    EXPECT_EQ(t.Lay(-1).glyphs[0].sprite->name, "emoji_icon_10");

    // The plain text keeps sprite tags as text.
    auto& plain = node("Plain", &root.transform(), {0, 0}, {0, 0}, {400, 40}).gameObject().addComponent<Text>();
    plain.text = "<sprite=1>";
    // The tag has ten characters, and each is a glyph here.
    EXPECT_EQ(plain.Lay(-1).glyphs.size(), 10u);
}

TEST(UiRichText, OutlineWidthIsClampedAndLivesInTheOwnMaterial) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    auto& t = root.gameObject().addComponent<RichText>();
    struct Case {
        float in, out;
    };
    // Widths are held between 0 and 1. NaN compares false with everything, so a clamp can easily
    // let it through; here it has to come out as 1, and a NaN result would fail the comparison
    // too.
    for (Case c : {Case{0.3f, 0.3f}, Case{-2, 0}, Case{7, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 1},
                   Case{std::numeric_limits<float>::infinity(), 1}}) {
        t.setOutlineWidth(c.in);
        EXPECT_FLOAT_EQ(t.outlineWidth(), c.out) << c.in;
    }
    t.setOutlineColor({1, 0, 0, 1});
    ASSERT_TRUE(t.hasInstanceMaterial());
    // The last width set was infinity, stored as 1; setting the colour afterwards must leave it in
    // the same material.
    EXPECT_DOUBLE_EQ(t.fontMaterial().floats["_OutlineWidth"], 1);
    EXPECT_FLOAT_EQ(t.fontMaterial().GetColor("_OutlineColor").r, 1);
}

TEST(UiRichText, ZeroWidthCharactersTakeNoRoom) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    auto& t = root.gameObject().addComponent<Text>();
    t.fontSize = 10;
    // The three escaped bytes are one UTF-8 character. The '<' opens no tag, so it is measured as
    // a glyph of 6 beside letters of 5. It also ends the hex escape: a b directly after it would
    // be read as another hex digit.
    t.text = "a\xE2\x80\x8B<b";
    EXPECT_FLOAT_EQ(t.preferredWidth(), 5 + 0 + 6 + 5);
}

// A selectable field with its label stretched over it, and the event system that carries focus and
// typing. The engine has to exist before the constructor body creates objects.
struct FieldFixture {
    Engine engine;
    EventSystem* es = nullptr;
    RichInputField* field = nullptr;
    RichText* label = nullptr;
    FieldFixture() {
        es = &GameObject::create("EventSystem").addComponent<EventSystem>();
        RectTransform& root = canvasRoot("Root");
        RectTransform& f = node("Field", &root.transform(), {0, 0}, {0, 0}, {400, 60}, {300, 300});
        RectTransform& l = node("Text", &f.transform(), {0, 0}, {1, 1}, {0, 0});
        label = &l.gameObject().addComponent<RichText>();
        label->fontSize = 20;
        label->spriteAsset = emojiAsset({"emoji_icon_0", "emoji_icon_1", "emoji_icon_10", "wide"});
        field = &f.gameObject().addComponent<RichInputField>();
        // The field shows and measures its text through this label, whose sprite asset lets a tag
        // count as one glyph.
        field->textComponent = label;
    }
};

TEST(UiRichInputField, TheCaretCountsShownGlyphsAndDeletionTakesOneCharacter) {
    FieldFixture fx;
    std::vector<std::string> changes, selects, deselects;
    fx.field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    fx.field->onSelect.AddListener([&](std::string t) { selects.push_back(t); });
    fx.field->onDeselect.AddListener([&](std::string t) { deselects.push_back(t); });
    fx.field->SetTextWithoutNotify("ab<sprite=1>");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(fx.label->text, "ab<sprite=1>");
    fx.field->Select();
    EXPECT_EQ(selects, std::vector<std::string>{"ab<sprite=1>"});
    // Selecting puts the caret at the end: a, b and the sprite are 3 glyphs, while the string has
    // 12 characters. Caret place 2 is just before the tag, at character 2.
    EXPECT_EQ(fx.field->caretPosition(), 3);
    EXPECT_EQ(fx.field->stringPositionOf(3), 12);
    EXPECT_EQ(fx.field->stringPositionOf(2), 2);
    // Backspace takes one character of the string, not the whole glyph. Without its closing
    // bracket the tag is plain text, so the 11 characters left are 11 glyphs and the caret goes
    // from 3 to 11.
    fx.es->TypeText("\b");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], "ab<sprite=1");
    EXPECT_EQ(fx.field->caretPosition(), 11);
    fx.field->SetTextWithoutNotify("ab");
    // The caret stands between a and b, so c goes in there and the caret moves on behind it.
    fx.field->setCaretPosition(1);
    fx.es->TypeText("c");
    EXPECT_EQ(fx.field->text(), "acb");
    EXPECT_EQ(fx.field->caretPosition(), 2);
    fx.es->SetSelectedGameObject(nullptr);
    EXPECT_EQ(deselects, std::vector<std::string>{"acb"});
}

TEST(UiRichInputField, ATouchDeviceShowsItsKeyboardWhileTheFieldHasTheFocus) {
    FieldFixture fx;
    std::vector<TouchScreenKeyboardStatus> seen;
    fx.field->onTouchScreenKeyboardStatusChanged.AddListener([&](TouchScreenKeyboardStatus s) { seen.push_back(s); });
    fx.field->Select();
    EXPECT_FALSE(TouchScreenKeyboard::visible()) << "the desktop has no touch keyboard";
    // Dropping the focus makes the later Select a new one; without a touch keyboard neither step
    // may report a status.
    fx.es->SetSelectedGameObject(nullptr);
    EXPECT_TRUE(seen.empty());

    // From here on the device has a keyboard. Its height becomes the screen's keyboard area while
    // it is shown and goes back to 0 when the focus is lost.
    fx.engine.device().touchScreenKeyboard = true;
    fx.engine.device().touchScreenKeyboardHeight = 640;
    fx.field->Select();
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    EXPECT_FLOAT_EQ(fx.engine.screen().keyboardAreaHeight, 640);
    fx.es->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    EXPECT_FLOAT_EQ(fx.engine.screen().keyboardAreaHeight, 0);
    EXPECT_EQ(seen, (std::vector<TouchScreenKeyboardStatus>{TouchScreenKeyboardStatus::Visible,
                                                             TouchScreenKeyboardStatus::LostFocus}));
}

// A deselect handler that asks for another selection is refused while the
// first change runs, and sees the flag.
class Reselecting : public Component, public IDeselectHandler {
public:
    GameObject* other = nullptr;
    bool sawFlag = false;
    void OnDeselect(BaseEventData&) override {
        // Read before the nested request, while the change that caused this call is still running.
        sawFlag = EventSystem::current()->alreadySelecting();
        EventSystem::current()->SetSelectedGameObject(other);
    }
};

TEST(UiEventSystem, ASelectionChangeInsideOneIsRefused) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B");
    GameObject& c = GameObject::create("C");
    auto& r = a.addComponent<Reselecting>();
    r.other = &c;
    es.SetSelectedGameObject(&a);
    EXPECT_FALSE(es.alreadySelecting());
    // Leaving A runs its handler, which asks for C in the middle of the change to B. That request
    // is dropped, B stays selected, and the flag is down again afterwards.
    es.SetSelectedGameObject(&b);
    EXPECT_TRUE(r.sawFlag);
    EXPECT_EQ(es.currentSelectedGameObject(), &b);
    EXPECT_FALSE(es.alreadySelecting());
}

// A 300-high view over content that grows from 600 to 900 (pivot at the
// bottom, anchored at the top).
TEST(UiScrollbar, AValueBelowZeroPinsTheViewToTheBottomUntilADrag) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    RectTransform& view = node("View", &root.transform(), {0, 0}, {0, 0}, {200, 300}, {100, 150});
    view.gameObject().addComponent<Image>();
    RectTransform& content = node("Content", &view.transform(), {0, 1}, {1, 1}, {0, 600}, {0, 0}, {0, 1});
    RectTransform& barRt = node("Bar", &root.transform(), {0, 0}, {0, 0}, {20, 300}, {210, 150});
    auto& bar = barRt.gameObject().addComponent<Scrollbar>();
    auto& sr = view.gameObject().addComponent<ScrollRect>();
    sr.content = &content;
    sr.horizontal = false;
    sr.verticalScrollbar = &bar;
    // Called by hand in place of a frame, so that the view and its bar settle before the first
    // check.
    sr.lateUpdate();
    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 1) << "starts at the top";

    int reports = 0;
    // Added after that first update, so the count holds just the two settings below.
    bar.onValueChanged.AddListener([&](float) { ++reports; });
    // Anything below 0 reads back as 0 but also sets the pin. The second, equal setting must
    // report again, although the value has not changed.
    bar.setValue(-0.0001f);
    EXPECT_TRUE(bar.pinned());
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0, 1e-5);
    bar.setValue(-0.0001f);
    EXPECT_EQ(reports, 2) << "a value below 0 always reports";

    // The hidden height grows from 300 to 600. A view that merely kept its distance of 300 from
    // the top would now stand at 0.5 instead of 0.
    content.setSizeDelta({0, 900});
    sr.lateUpdate();
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0, 1e-5) << "the pin holds through growth";
    EXPECT_FLOAT_EQ(bar.value(), 0);

    // The user drags the content down (towards older rows): the pin goes.
    es.Drag({100, 100}, {100, 40}, 4);
    EXPECT_FALSE(bar.pinned());
    // The content grows once more, now without the pin, so the view must not be pulled back to the
    // bottom.
    content.setSizeDelta({0, 1200});
    sr.lateUpdate();
    EXPECT_GT(sr.verticalNormalizedPosition(), 0.01f);
    // Setting the bar moves the content.
    bar.setValue(0.5f);
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0.5f, 1e-4);
}

} // namespace
} // namespace zq
