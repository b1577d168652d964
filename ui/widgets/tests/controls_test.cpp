/*
 * Checks the helpers for localized text, input fields, button presses, fades, links, sprite groups
 * and hints by building the objects they need, triggering them and reading the state they leave.
 * Where a component has to start or an animation has to advance, the test calls step() first. The
 * Field fixture adds an event system and a wired input field, so typed text passes through the
 * field's own validation. Expected messages are read from a LogCapture that must exist before the
 * call that logs. The sprite group and hint tests need no widget world.
 */
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "platform/base/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text.h"
#include "resources/update/hint_info.h"
#include "platform/base/random.h"
#include "ui/widgets/input_emoji_filter_tool.h"
#include "ui/widgets/sprite_asset.h"
#include "ui/widgets/sprite_asset_utils.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_input_field_fix_space.h"
#include "ui/widgets/zq_tmp_links.h"
#include "ui/widgets/zq_ui_alpha.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_extend.h"
#include "ui/zq_ui_event_trigger.h"

namespace zq::widgettest {
namespace {

using Controls = WidgetWorld;

TEST_F(Controls, BracketedKeysResolveInPlaceAndAMissingOneIsEmptied) {
    ZqLanguage::LoadText(R"({Custom}
Custom:[{"GO":"Go"},{"BACK":"Back"}])");
    auto& label = rect("Label", &canvas->transform(), {100, 20});
    auto& text = label.gameObject().addComponent<Text>();
    text.text = "template";
    auto& ext = label.gameObject().addComponent<ZqUIExtend>();
    struct Case {
        const char* key;
        bool upper;
        const char* want;
    };
    // With brackets, each bracketed key is replaced where it stands and the text between is kept,
    // so a missing key in "[GO] / [NONE]" leaves "Go / ". Without brackets the whole string is the
    // key. Uppercasing works on the text found: "Go" becomes "GO".
    for (Case c : {Case{"[GO] / [BACK]", true, "GO / BACK"}, Case{"[GO] / [BACK]", false, "Go / Back"},
                   Case{"[GO] / [NONE]", false, "Go / "}, Case{"GO", true, "GO"}, Case{"NONE", false, ""},
                   Case{"", false, ""}}) {
        ext.fixedLangKey = c.key;
        ext.needToUppercase = c.upper;
        EXPECT_EQ(ZqUIExtend::GetLang(&label.transform()), c.want) << c.key;
    }
    step();
    EXPECT_EQ(text.text, "template") << "the start writes nothing";
    ext.fixedLangKey = "[GO] / [BACK]";
    ext.needToUppercase = false;
    // The label is rewritten inside SendEvent, with no step in between.
    ZqEventMgr::Instance().SendEvent(ZqEventType::LANGUAGE_MODIFIED);
    EXPECT_EQ(text.text, "Go / Back");
    EXPECT_EQ(ZqUIExtend::GetLang(&canvas->transform()), "") << "no ZqUIExtend";
}

TEST_F(Controls, ChangeSelfTextWithoutATextLogsTheObject) {
    auto& bare = GameObject::create("Bare");
    auto& ext = bare.addComponent<ZqUIExtend>();
    LogCapture log;
    ext.ChangeSelfText();
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"找不到字体组件: Bare"});
}

// Adds an event system, an input field and a separate mirror text to the widget world. The
// pointers own nothing: the components belong to their game objects and go with them.
struct Field : WidgetWorld {
    EventSystem* es = nullptr;
    InputField* field = nullptr;
    Text* mirror = nullptr;
    void SetUp() override {
        // Must run first, because the objects below are placed under the canvas it provides.
        WidgetWorld::SetUp();
        es = &GameObject::create("EventSystem").addComponent<EventSystem>();
        auto& f = rect("Field", &canvas->transform(), {300, 40});
        auto& label = rect("Text", &f.transform(), {300, 40});
        field = &f.gameObject().addComponent<InputField>();
        field->textComponent = &label.gameObject().addComponent<Text>();
        mirror = &rect("Mirror", &canvas->transform(), {300, 40}).gameObject().addComponent<Text>();
    }
};

TEST_F(Field, TypedSpacesBecomeNoBreakSpacesWithTheCaretAfterTheText) {
    field->gameObject().addComponent<ZqInputFieldFixSpace>();
    step();
    field->Select();
    es->TypeText("a b");
    // The no-break space U+00A0 takes two bytes in UTF-8, so the text is four bytes long while the
    // caret, counted in characters, stands at 3. The literal is split because "b" would otherwise
    // be read as one more hex digit of the escape.
    EXPECT_EQ(field->text(), "a\xC2\xA0" "b");
    EXPECT_EQ(field->caretPosition(), 3);
}

TEST_F(Field, TheEmojiFilterDropsCharactersBeyondTheBasicPlaneAndTheDingbatsRange) {
    auto& host = GameObject::create("Filter");
    // The host stays inactive until input and text are assigned, because the filter hooks itself
    // to the field when it wakes.
    host.setActive(false);
    auto& filter = host.addComponent<InputEmojiFilterTool>();
    filter.input = field;
    filter.text = mirror;
    host.setActive(true);
    EXPECT_EQ(filter.listPattern(), (std::vector<std::string>{"\\p{Cs}", "[\\u2702-\\u27B0]"}));
    field->Select();
    // Four symbols are typed among the letters. U+1F600 lies beyond the basic plane and U+2705
    // inside the range, so both go. U+2701 and U+27B1 sit directly outside the two ends of the
    // range and stay.
    es->TypeText("a\xF0\x9F\x98\x80" "b\xE2\x9C\x85" "c\xE2\x9C\x81" "d\xE2\x9E\xB1");
    EXPECT_EQ(field->text(), "abc\xE2\x9C\x81" "d\xE2\x9E\xB1") << "U+1F600 and U+2705 dropped";
    EXPECT_EQ(mirror->text, field->text()) << "mirrored";
    // A zero character tells the field to drop the input; an accepted character is returned
    // unchanged, as the last check of this test shows.
    EXPECT_EQ(filter.MyOnValidateInput("", 0, U'\U0001F600'), U'\0');
    LogCapture log;
    filter.AddPatterns("[");
    EXPECT_EQ(filter.listPattern().size(), 2u) << "a pattern that does not compile is refused";
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    filter.AddPatterns("x");
    // A pattern needs to match only part of the text: the "x" inside "axe" is enough.
    EXPECT_TRUE(filter.BEmoji("axe"));
    // The argument does not select anything; the built-in patterns go as well as the added one.
    filter.ClearPatterns("ignored");
    EXPECT_EQ(filter.MyOnValidateInput("", 0, U'\U0001F600'), U'\U0001F600') << "no patterns: accepted";
}

TEST_F(Field, WithoutItsFieldOrTextTheFilterInstallsNothing) {
    // Created on an active object, the filter wakes before input or text can be assigned, so it
    // adds no patterns and leaves the field's validation hook unset.
    auto& filter = GameObject::create("Filter").addComponent<InputEmojiFilterTool>();
    EXPECT_TRUE(filter.listPattern().empty());
    EXPECT_FALSE(field->onValidateInput);
}

TEST_F(Controls, APressShrinksAndPlaysTheSoundAndAZeroIdScalesSilently) {
    for (int id : {201, 0}) {
        auto& button = rect("Button", &canvas->transform(), {100, 40});
        // A scale other than 1 shows that the shrink is relative to the button's own scale: 2 ×
        // 0.9 = 1.8, and the release returns to 2 instead of 1.
        button.transform().setLocalScale({2, 2, 2});
        auto& effect = button.gameObject().addComponent<ZqUIButtonEffect>();
        effect.soundId = id;
        // The effect reads its original scale and hooks the event trigger when it starts, so a
        // frame must pass before the press.
        step();
        EXPECT_TRUE(effect.hasInit);
        EXPECT_EQ(effect.oriScale, (Vector3{2, 2, 2}));
        PointerEventData e;
        ZqUIEventTrigger::Get(button.transform()).OnPointerDown(e);
        EXPECT_EQ(effect.soundsPlayed(), id > 0 ? 1 : 0) << id;
        step(30);
        EXPECT_NEAR(button.transform().localScale().x, 1.8f, 1e-4) << id;
        ZqUIEventTrigger::Get(button.transform()).OnPointerUp(e);
        step(30);
        EXPECT_NEAR(button.transform().localScale().x, 2, 1e-4) << id;
        destroyImmediate(button.gameObject());
    }
}

TEST_F(Controls, DisablingMidShrinkRestoresTheScaleForGood) {
    auto& button = rect("Button", &canvas->transform(), {100, 40});
    auto& effect = button.gameObject().addComponent<ZqUIButtonEffect>();
    effect.soundId = 0;
    step();
    effect.OnDown();
    // Three frames leave the shrink under way, so the disabling below interrupts a running
    // animation.
    step(3);
    EXPECT_LT(button.transform().localScale().x, 1);
    button.gameObject().setActive(false);
    EXPECT_EQ(button.transform().localScale(), (Vector3{1, 1, 1}));
    step(30);
    EXPECT_EQ(button.transform().localScale(), (Vector3{1, 1, 1})) << "the shrink was stopped";
}

TEST_F(Controls, AnAlphaFadeReplacesTheLastOne) {
    auto& panel = rect("Panel", &canvas->transform(), {100, 40});
    auto& group = panel.gameObject().addComponent<CanvasGroup>();
    auto& alpha = panel.gameObject().addComponent<ZqUIAlpha>();
    EXPECT_EQ(group.alpha, 0) << "hidden when it wakes";
    alpha.DoAlphaAni(1, 1);
    step(6);
    // Takes over from a fade to 1 that lasts a second. After 6 + 30 frames of 1/60 s that first
    // fade would still be running, so an alpha resting at 0.5 shows it was stopped.
    alpha.DoAlphaAni(0.5f, 0.1f);
    step(30);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4) << "the first fade does not come back";
}

TEST_F(Controls, OnlyHttpAndHttpsLinksAreOpened) {
    auto& box = rect("Links", &canvas->transform(), {400, 40}, {0, 0}, {0, 0});
    auto& t = box.gameObject().addComponent<RichText>();
    t.fontSize = 20;
    box.gameObject().addComponent<ZqTMPLinks>();
    step();
    auto& opened = engine->application().openedUrls;
    for (const char* link : {"javascript:alert(1)", "https://example.org/a"}) {
        t.text = std::string("<link=") + link + ">x</link>";
        // The link areas belong to the laid out text, so the new text is rebuilt before LinkAt is
        // asked.
        t.Rebuild();
        // The first point of the box on the linked glyph.
        std::optional<Vector2> at;
        // Scans the 400 x 40 box point by point, so the test does not depend on the size or place
        // of the glyph. Both loops end once a point is found.
        for (float x = 0; x < 400 && !at; x += 1)
            for (float y = 0; y < 40 && !at; y += 1)
                if (t.LinkAt({x, y})) at = Vector2{x, y};
        ASSERT_TRUE(at) << link;
        // The event passed to OnPointerClick is left blank; the click position comes from the
        // engine's input and has to be set first.
        engine->input().mousePosition = *at;
        PointerEventData e;
        box.gameObject().getComponent<ZqTMPLinks>()->OnPointerClick(e);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"}) << "javascript: refused";
}

std::shared_ptr<SpriteInforGroup> group(const std::string& tag, int sprites) {
    auto g = std::make_shared<SpriteInforGroup>();
    g->Tag = tag;
    g->ListSpriteInfor.resize(static_cast<std::size_t>(sprites));
    return g;
}

TEST(SpriteAssetUtils, TagsKeepEmptyOnesAndOnlyTaggedGroupsWithSpritesAreFound) {
    auto asset = std::make_shared<SpriteAsset>();
    // Covers what makes a group findable: "" has a sprite but no tag, "none" has a tag but no
    // sprite, and "a" comes twice with different groups.
    asset->ListSpriteGroup = {group("a", 1), group("", 1), group("b", 2), group("none", 0), group("a", 3)};
    EXPECT_EQ(SpriteAssetUtils::GetTags(asset), (std::vector<std::string>{"a", "", "b", "none", "a"}));
    EXPECT_TRUE(SpriteAssetUtils::ContainTag(asset, "a"));
    EXPECT_FALSE(SpriteAssetUtils::ContainTag(asset, ""));
    EXPECT_FALSE(SpriteAssetUtils::ContainTag(asset, "none"));
    EXPECT_EQ(SpriteAssetUtils::GetSpriteInfoForGroup(asset, "a"), asset->ListSpriteGroup[0]) << "the first keeps a repeated tag";
    // The lookup was built by the calls above, so a group added afterwards is not found, although
    // it has a tag and a sprite.
    asset->ListSpriteGroup.push_back(group("late", 1));
    EXPECT_FALSE(SpriteAssetUtils::ContainTag(asset, "late")) << "mapped on first use";
    // The cache is shared by the whole process and may hold assets of other tests, so the
    // difference is checked and not an absolute count.
    const int held = SpriteAssetUtils::cachedAssets();
    asset.reset();
    EXPECT_EQ(SpriteAssetUtils::cachedAssets(), held - 1) << "held weakly";
    LogCapture log;
    EXPECT_FALSE(SpriteAssetUtils::ContainTag(nullptr, "a"));
    // The result can be absent, which differs from an empty list: it is absent for a null asset
    // and also for one without groups.
    EXPECT_FALSE(SpriteAssetUtils::GetTags(nullptr));
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"spriteAsset is null", "spriteAsset is null"}));
    EXPECT_FALSE(SpriteAssetUtils::GetTags(std::make_shared<SpriteAsset>())) << "no groups";
}

TEST(HintInfo, MainHintsByIndexAndAShortHintFallsBackToItsFirstText) {
    HintInfo h;
    h.MainHint = {{"zero-en", "zero-cn"}, {"one-en"}};
    Random r(7);
    // The first argument picks the language within a hint, the second picks the hint. A language
    // the hint lacks falls back to its first text, while a hint index past the end throws.
    EXPECT_EQ(h.GetMainHint(1, 0), "zero-cn");
    LogCapture log;
    EXPECT_EQ(h.GetMainHint(1, 1), "one-en");
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << "with a warning";
    EXPECT_THROW(h.GetMainHint(0, 2), std::out_of_range);
    EXPECT_FALSE(h.GetRandomSubHin(0, r)) << "an empty list gives none";
    EXPECT_FALSE(HintInfo::GetRandomHint({}, 0, r));
    for (int i = 0; i < 10; ++i) {
        auto got = HintInfo::GetRandomHint(h.MainHint, 0, r);
        EXPECT_TRUE(got == "zero-en" || got == "one-en");
    }
}

} // namespace
} // namespace zq::widgettest
