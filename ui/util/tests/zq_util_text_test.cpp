/*
 * Checks the text helpers against small inputs whose results can be worked out by hand. The label
 * tests get a Text from the fixture's box(), whose fixed font size turns widths into character
 * counts. The RichText tests build their own objects around a Material they hold, so they can tell
 * a change of the shared material from a change of one text's copy. The tween test drives a local
 * TweenManager by hand with chosen time steps.
 */
#include "ui/util/zq_util_text.h"

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/tests/ui_builder.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using uitest::canvasRoot;
using uitest::node;

// GoogleTest builds a new fixture for each test, so each one starts with its own Engine and
// objects do not carry over.
class ZqUtilTextTest : public ::testing::Test {
protected:
    // A one-line text box: font size 10 makes small letters 5 pixels wide and
    // a line 12 pixels high.
    Text& box(float width, float height = 12) {
        // The root is stretched and the label gets equal anchors at the corner, so the label's
        // size is exactly the width and height asked for, whatever the screen size.
        RectTransform& root = canvasRoot("Canvas");
        root.stretchToParent();
        RectTransform& rt = node("Label", &root.transform(), {0, 0}, {0, 0}, {width, height});
        auto& t = rt.gameObject().addComponent<Text>();
        t.fontSize = 10;
        return t;
    }
    Engine engine;
};

// The helper puts the part that fits into the text and returns the remainder. When text is cut and
// the sign is asked for, the last character that fits gives way to it: 50 / 5 = 10 letters fit, 9
// are shown, and the tenth, "o", starts the remainder. Shown text without the sign plus the
// remainder always gives back the value in these rows.
TEST_F(ZqUtilTextTest, EllipsisOverTheMetricModel) {
    struct Row {
        float width;
        const char* value;
        bool sign;
        const char* shown;
        const char* rest;
    } rows[] = {
        {100, "abcde", true, "abcde", ""},                       // fits: no sign even when asked
        {50, "abcdeghknopqsuv", true, "abcdeghkn...", "opqsuv"}, // room for 10 of 15: 9 and the sign
        {50, "abcdeghknopqsuv", false, "abcdeghkno", "pqsuv"},
        {0, "abcdef", true, "...", "abcdef"}, // no room: the sign alone
        {0, "abcdef", false, "", "abcdef"},
        {20, "中文字符串", true, "中...", "文字符串"}, // ideographs 10 wide: 2 fit
        {4, "abc", true, "...", "abc"},                // narrower than one letter
    };
    for (const Row& r : rows) {
        Text& t = box(r.width);
        std::string rest = ZqUtilText::SetTextWithEllipsis(t, r.value, r.sign);
        EXPECT_EQ(t.text, r.shown) << r.value << " in " << r.width;
        EXPECT_EQ(rest, r.rest) << r.value << " in " << r.width;
    }
}

TEST_F(ZqUtilTextTest, TextContentAndLength) {
    Text& t = box(100);
    // The literal holds backslashes followed by letters, not line feeds. Each backslash directly
    // before an "n" becomes a line feed together with it; a doubled backslash is no escape, so its
    // first one stays, and "\x" is left alone.
    ZqUtilText::SetTextContent(t, "one\\ntwo\\\\n\\x");
    EXPECT_EQ(t.text, "one\ntwo\\\n\\x");
    EXPECT_EQ(ZqUtilText::CalculateTextLength(t, "ab"), 10);
    EXPECT_EQ(ZqUtilText::CalculateTextLength(t, "Mi中"), 9 + 3 + 10) << "2.5 rounds to 3";
    EXPECT_EQ(ZqUtilText::CalculateTextLength(t, ""), 0);
}

// One question mark stands for one UTF-16 unit, not one character: U+1F600 needs a surrogate pair
// and so gives two. The rows at U+E000, U+F8FF and U+F900 pin both ends of the replaced private
// use range and the first code point after it.
TEST_F(ZqUtilTextTest, FilterEmojiCodePointTable) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"abc123", "abc123"},
        {"名字", "名字"},
        {"\xF0\x9F\x98\x80", "??"}, // U+1F600, beyond the basic plane
        {"a\xF0\x9F\x91\x8D"
         "b",
         "a??b"},                         // U+1F44D
        {"\xEE\x80\x80", "?"},            // U+E000, private use
        {"\xEF\xA3\xBF", "?"},            // U+F8FF, private use
        {"\xEF\xA4\x80", "\xEF\xA4\x80"}, // U+F900, a compatibility ideograph
        {"\xE2\x98\x80", "\xE2\x98\x80"}, // U+2600, in the basic plane: kept
    };
    for (const Row& r : rows) EXPECT_EQ(ZqUtilText::FilterEmoji(r.in), r.out) << r.in;
    EXPECT_EQ(ZqUtilText::FilterEmoji(u'\xD83D'), u'?');
    EXPECT_EQ(ZqUtilText::FilterEmoji(u'\xE123'), u'?');
    EXPECT_EQ(ZqUtilText::FilterEmoji(u'A'), u'A');
}

TEST_F(ZqUtilTextTest, QuantisedMaterialColours) {
    auto shared = std::make_shared<Material>();
    auto& t = GameObject::create("Rich").addComponent<RichText>();
    t.fontSharedMaterial = shared;
    ZqUtilText::SetTextMeshProMaterialColor(&t, 1, Color{0.5f, 0.1f, 1.0f, 0.3f});
    const Color c = t.fontMaterial().GetColor("_FaceColor");
    // Colours are stored in steps of 1/255: 0.5 * 255 = 127.5 becomes 128, 25.5 becomes 26 and
    // 76.5 becomes 77.
    EXPECT_EQ(c, (Color{128 / 255.0f, 26 / 255.0f, 1.0f, 77 / 255.0f}));
    ZqUtilText::SetTextMeshProMaterialFloat(&t, 6, 0.25f);
    EXPECT_EQ(t.fontMaterial().floats["_OutlineWidth"], 0.25);

    // Numbers of the other kind change nothing.
    ZqUtilText::SetTextMeshProMaterialFloat(&t, 3, 9);
    ZqUtilText::SetTextMeshProMaterialColor(&t, 4, Color{1, 1, 1, 1});
    // 15 is one past the last property number, 14, so this covers the range check as well as the
    // wrong kinds above.
    ZqUtilText::SetTextMeshProMaterialFloat(&t, 15, 9);
    // One entry each: the outline width and the face colour set earlier. A refused number must not
    // even leave an empty entry behind.
    EXPECT_EQ(t.fontMaterial().floats.size(), 1u);
    EXPECT_EQ(t.fontMaterial().colors.size(), 1u);

    ZqUtilText::SetTextMeshProGradient(&t, Color{0, 0, 1, 1}, Color{1, 0, 0, 1});
    EXPECT_EQ(t.colorGradient.topLeft, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.colorGradient.topRight, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.colorGradient.bottomLeft, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(t.enableVertexGradient) << "showing it stays the text's own setting";
    ZqUtilText::SetTextMeshProShadowColor(nullptr, Color{});
}

// The shadow setter writes to the material that both texts share, while the numbered setter gives
// its text a copy first. Number 0 is the same _UnderlayColor that the shadow setter writes, so the
// two effects can be compared on one property.
TEST_F(ZqUtilTextTest, SharedVersusInstanceMaterials) {
    auto shared = std::make_shared<Material>();
    auto& a = GameObject::create("A").addComponent<RichText>();
    auto& b = GameObject::create("B").addComponent<RichText>();
    a.fontSharedMaterial = b.fontSharedMaterial = shared;

    ZqUtilText::SetTextMeshProShadowColor(&a, Color{0.2f, 0.2f, 0.2f, 1});
    EXPECT_EQ(b.fontSharedMaterial->GetColor("_UnderlayColor"), toColor(toColor32({0.2f, 0.2f, 0.2f, 1})))
        << "every text of the shared material";
    EXPECT_FALSE(a.hasInstanceMaterial());

    ZqUtilText::SetTextMeshProMaterialColor(&a, 0, Color{1, 0, 0, 1});
    EXPECT_TRUE(a.hasInstanceMaterial());
    EXPECT_EQ(a.fontMaterial().GetColor("_UnderlayColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->GetColor("_UnderlayColor"), toColor(toColor32({0.2f, 0.2f, 0.2f, 1})))
        << "the instance is this text's alone";
    EXPECT_FALSE(b.hasInstanceMaterial());
}

TEST_F(ZqUtilTextTest, TextTweenRevealsTheNewText) {
    TweenManager tweens(engine);
    Text& t = box(200);
    t.text = "old";
    // The last two arguments are the new text and the old one. The "old" already in the label
    // plays no part in the expected frames.
    ZqUtilText::DoTextTrans(tweens, t, 1.0f, "abcd", "xy");
    EXPECT_FALSE(t.supportRichText);
    tweens.Update(0.0f);
    tweens.Update(0.5f);
    // Part of "abcd" revealed from the left, the rest drawn from "xy".
    ASSERT_EQ(t.text.size(), 4u);
    // Counts the matching letters from the left. The checks only ask for more than none and fewer
    // than all, so they do not depend on the exact pace of the tween.
    std::size_t shown = 0;
    while (shown < 4 && t.text[shown] == "abcd"[shown]) ++shown;
    EXPECT_GT(shown, 0u) << t.text;
    EXPECT_LT(shown, 4u) << t.text;
    for (char c : t.text.substr(shown)) EXPECT_TRUE(c == 'x' || c == 'y') << t.text;
    // 0.5 + 0.6 passes the duration of 1.0, so the tween must end on exactly the new text.
    tweens.Update(0.6f);
    EXPECT_EQ(t.text, "abcd");
}

} // namespace
} // namespace zq
