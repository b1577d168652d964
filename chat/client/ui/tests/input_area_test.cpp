/*
 * Checks the strip under the chat: typing and inline emoji, mentions, sending and the pauses after
 * it, the emoji panels, the on-screen keyboard and long-press paste. Input goes in through the
 * event system or the strip's own methods, and what comes out is collected by callbacks into sent,
 * tips, keyboards and pastes. Emoji pictures come from a loader that answers on the spot, or keeps
 * requests back until the test releases them in an order of its choice.
 */
#include "chat/client/ui/chat_skeleton_graphic.h"
#include "chat/client/ui/input_area.h"
#include "chat/client/ui/k_input_field.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"

#include <deque>

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;

const ChannelKey kWorld(ChannelType::WORLD, "1");
const ChannelKey kGuild(ChannelType::GUILD, "7");

// Lays count cells of 16 by 16 side by side: atlasOf(124, 8) is 128 wide and holds emoji_icon_124
// to emoji_icon_131, the last at x 112.
std::shared_ptr<SpriteAtlas> atlasOf(int first, int count) {
    auto a = std::make_shared<SpriteAtlas>();
    a->texture = std::make_shared<Texture2D>();
    a->texture->width = 16 * count;
    a->texture->height = 16;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = "emoji_icon_" + std::to_string(first + i);
        s->texture = a->texture;
        s->rect = {static_cast<float>(16 * i), 0, 16, 16};
        a->sprites[s->name] = s;
    }
    return a;
}

// Emoji atlases by name, answered at once or held.
class EmojiLoader : public ResourceCommandExector {
public:
    // While set, atlas requests wait in held, in the order they were made, with their success
    // callback only.
    bool hold = false;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases{{"0", atlasOf(0, 12)}, {"2", atlasOf(124, 8)}};
    std::deque<std::pair<std::string, OnSuccess>> held;
    ChatAssetPtr GetResourceSync(const std::string&, ChatAssetType) override { return nullptr; }
    // Neither callback is called here, nor in the avatar, emoji and guild icon requests below, so
    // those requests stay open.
    void GetResourceAsync(const std::string&, ChatAssetType, OnSuccess, OnFailed) override {}
    void GetAvatarAsync(const std::string&, OnSuccess, OnFailed) override {}
    void GetEmojiAsync(int, const std::string&, OnSuccess, OnFailed) override {}
    void GetGuildIconAsync(const std::string&, OnSuccess, OnFailed) override {}
    void GetEmojiAtlasAsync(const std::string& n, OnSuccess s, OnFailed f) override {
        if (hold) {
            held.emplace_back(n, s);
            return;
        }
        answer(n, s, f);
    }
    void answer(const std::string& n, const OnSuccess& s, const OnFailed& f = {}) {
        auto it = atlases.find(n);
        if (it == atlases.end()) {
            if (f) f("no atlas " + n);
            return;
        }
        auto a = std::make_shared<ChatAsset>();
        a->type = ChatAssetType::SpriteAtlas;
        a->object = it->second;
        s(a);
    }
};

class InputStrip : public ChatWindowFixture {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        SettingData::SetChannel(kGuild);
        // The loader and the channel are set before the strip is spawned, since its first fill
        // asks for an atlas.
        loader = std::make_shared<EmojiLoader>();
        ResourceManage::SetExector(loader);
        GameObject& g = spawn("Main/Chat/InputArea");
        input = g.getComponent<InputArea>();
        ASSERT_TRUE(input);
        input->inputAreaWidth = 750;
        input->sendChatMessage = [this](const std::string& t, MessageType type, std::shared_ptr<const MessageExtra> e) {
            sent.push_back({t, type, e});
        };
        input->openPaste = [this] { ++pastes; };
        input->changeLayoutWithKeyboard = [this](float h) { keyboards.push_back(h); };
        field = g.transform().find("InputField")->gameObject().getComponent<KInputField>();
        auto* label = dynamic_cast<RichText*>(field->textComponent.get());
        ASSERT_TRUE(label);
        // Gives the label the twelve sprites that tags name by number: the tag for sprite 7 refers
        // to entry 7 of the table, emoji_icon_7.
        auto asset = std::make_shared<RichTextSpriteAsset>();
        asset->sprites = atlasOf(0, 12);
        for (int i = 0; i < 12; ++i) asset->table.push_back("emoji_icon_" + std::to_string(i));
        label->spriteAsset = asset;
        // The handler holds this fixture; the base TearDown clears the event handlers before it
        // goes.
        EventManage::RegisterEvent<CreateTipEvent>(
            Delegate<void(const CreateTipEvent&)>::from([this](const CreateTipEvent& e) { tips.push_back(e.tipText); }));
        panel = g.transform().find("EmojiPanel");
        panel->gameObject().setActive(true);
        frames(1); // the strip starts
    }
    struct Sent {
        std::string text;
        MessageType type;
        std::shared_ptr<const MessageExtra> extra;
    };
    // A wrong index throws, so a cell that is not there fails the test instead of reading past the
    // end.
    GameObject& cell(int i) { return *input->emojiItems().at(static_cast<std::size_t>(i)).get(); }
    void focus() {
        es->SetSelectedGameObject(&field->gameObject());
        frames(1);
    }
    // An empty string means no image or no sprite yet, so a comparison with a name fails without a
    // crash.
    std::string cellSprite(int i) {
        auto* img = cell(i).getComponent<Image>();
        return img && img->sprite ? img->sprite->name : "";
    }
    Vector2 centre(GameObject& g) {
        Rect r = g.getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::shared_ptr<EmojiLoader> loader;
    InputArea* input = nullptr;
    KInputField* field = nullptr;
    Transform* panel = nullptr;
    std::vector<Sent> sent;
    std::vector<std::string> tips;
    std::vector<float> keyboards;
    int pastes = 0;
};

TEST_F(InputStrip, AnInlineEmojiIsOneCaretPlaceAndGoesWhole) {
    ASSERT_EQ(input->emojiItems().size(), 12u);
    EXPECT_EQ(cellSprite(7), "emoji_icon_7");
    focus();
    es->TypeText("ab");
    EXPECT_EQ(input->caretToStrPos(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(es->ClickObject(cell(7)));
    EXPECT_EQ(field->text(), "ab<sprite=7>");
    // The tag is ten characters long, so the caret's third step jumps from 2 to 12: places inside
    // the tag do not exist for it.
    EXPECT_EQ(input->caretToStrPos(), (std::vector<int>{0, 1, 2, 12}));
    EXPECT_EQ(input->currentCaretPos(), 3);
    // The field deletes the tag's last character; the strip takes the rest.
    focus();
    es->TypeText("\b");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(input->caretToStrPos(), (std::vector<int>{0, 1, 2}));
    es->TypeText("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(input->caretToStrPos(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(InputStrip, AWorldSendCarriesItsMentionsAndPausesThreeSeconds) {
    SettingData::SetChannel(kWorld);
    input->SetAtMessage(5, "Ann");
    input->SetAtMessage(6, "Bob");
    focus();
    es->TypeText("hi");
    input->ClickSendBtn();
    ASSERT_EQ(sent.size(), 1u);
    // Each mention is put in with a blank on either side, hence the two blanks between the names.
    EXPECT_EQ(sent[0].text, " @Ann  @Bob hi");
    ASSERT_TRUE(sent[0].extra && sent[0].extra->atInfos);
    ASSERT_EQ(sent[0].extra->atInfos->size(), 2u);
    EXPECT_EQ(sent[0].extra->atInfos->at(1).userName, "Bob");
    EXPECT_TRUE(input->atUsers().empty());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(input->caretToStrPos(), std::vector<int>{0});
    EXPECT_FALSE(field->interactable);
    EXPECT_EQ(input->placeholderText(), "Wait 3 s");
    // The extra hundredth puts this check, and the whole-second ones after it, past each change
    // instead of on it.
    seconds(1.01);
    EXPECT_EQ(input->placeholderText(), "Wait 2 s");
    seconds(1);
    EXPECT_EQ(input->placeholderText(), "Wait 1 s");
    seconds(1);
    EXPECT_TRUE(field->interactable);
    EXPECT_EQ(input->placeholderText(), "");
    // No pause in the guild channel.
    SettingData::SetChannel(kGuild);
    focus();
    es->TypeText("again");
    input->ClickSendBtn();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(field->interactable);
}

TEST_F(InputStrip, TheInternalModeRefusesARepeatAndPausesFiveSeconds) {
    UserInfo u;
    u.userId = kSelf;
    u.extraUserInfo = UserExtraInfo{};
    // The setting is made before the second strip is spawned; the one from SetUp started under the
    // old one.
    SettingInfo::Set(10061, u, GameConfigInfo{1, 0, {}}, std::nullopt);
    GameObject& g = spawn("Main/Chat/InputArea");
    auto* internal = g.getComponent<InputArea>();
    internal->sendChatMessage = input->sendChatMessage;
    auto* f = g.transform().find("InputField")->gameObject().getComponent<KInputField>();
    frames(1);
    es->SetSelectedGameObject(&f->gameObject());
    es->TypeText("hi");
    internal->ClickSendBtn();
    // The field is still selected and open, since the guild channel has no pause, so the text can
    // be typed at once.
    es->TypeText("hi");
    internal->ClickSendBtn();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(tips, std::vector<std::string>{"No repeats"});
    EXPECT_EQ(f->text(), "hi") << "the refused text stays";
    SettingData::SetChannel(kWorld);
    f->setText("other");
    internal->ClickSendBtn();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(internal->placeholderText(), "Wait 5 s");
    // Half a second short of five, then a tenth past it.
    seconds(4.5);
    EXPECT_FALSE(f->interactable);
    seconds(0.6);
    EXPECT_TRUE(f->interactable);
}

TEST_F(InputStrip, TheSeventhBigEmojiSendsKeyOneHundredThirty) {
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::BIG_EMOJI), false);
    // The group starts at 124, so the cell at index 6 shows 130. Its eight sprites fill cells 0 to
    // 7, which leaves 8 as the first hidden one.
    ASSERT_EQ(cellSprite(6), "emoji_icon_130");
    EXPECT_FALSE(cell(8).activeSelf()) << "the other cells wait hidden";
    ASSERT_TRUE(es->ClickObject(cell(6)));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "emoji_icon_130");
    EXPECT_EQ(sent[0].type, MessageType::Emoji);
    ASSERT_TRUE(sent[0].extra && sent[0].extra->imageInfo);
    EXPECT_EQ(sent[0].extra->imageInfo->width, 304);
    EXPECT_EQ(sent[0].extra->imageInfo->height, 304);
    EXPECT_TRUE(sent[0].extra->imageInfo->url.ends_with("/quorvel/emoji/emoji_icon_group_2/emoji_icon_130.png"))
        << sent[0].extra->imageInfo->url;
    // A pop-up mute refuses it with its tip.
    SettingInfo::SetMuteSettings(true, MuteType::POP_UP, "MUTE_TIP", 0);
    // The mute time is 0, so the tip is the bare text with no time after it.
    es->ClickObject(cell(6));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(tips, std::vector<std::string>{"Muted "});
}

TEST_F(InputStrip, AnimatedEmojiSendTheirAnimationsName) {
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::SPINE_EMOJI), false);
    ASSERT_EQ(input->spineItems().size(), 4u);
    auto* g = input->spineItems()[2]->getComponent<ChatSkeletonGraphic>();
    ASSERT_TRUE(g->track(2));
    EXPECT_EQ(g->track(2)->animation, "spine_cry");
    GameObject& ray = input->spineItems()[2]->transform().find("RayCheck")->gameObject();
    ASSERT_TRUE(es->ClickObject(ray));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "spine_cry");
    EXPECT_EQ(sent[0].type, MessageType::Gif);
    EXPECT_EQ(sent[0].extra->imageInfo->width, 122);
    EXPECT_TRUE(sent[0].extra->imageInfo->url.ends_with("emoji_icon_group_1/spine_cry.gif"));
}

TEST_F(InputStrip, EveryCellOfAFillIsItsOwnAndALateAtlasIsIgnored) {
    // Going from two sprites through eight to twelve makes the panel refill at changing sizes; a
    // cell handed out twice would show up as a wrong name or count.
    loader->atlases["0"] = atlasOf(0, 2);
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::BIG_EMOJI), false);
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::TEXT_EMOJI), false);
    loader->atlases["0"] = atlasOf(0, 12);
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::BIG_EMOJI), false);
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::TEXT_EMOJI), false);
    ASSERT_EQ(input->emojiItems().size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cellSprite(i), "emoji_icon_" + std::to_string(i)) << i;

    loader->hold = true;
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::BIG_EMOJI), false);
    input->SwitchEmojiPanel(static_cast<int>(EmojiType::TEXT_EMOJI), false);
    ASSERT_EQ(loader->held.size(), 2u);
    // Copied before it is taken off the queue: this is the big emoji's request, made first and
    // answered last. Its answer must not put emoji_icon_124 into cell 0 of the text panel.
    auto late = loader->held.front();
    loader->held.pop_front();
    loader->answer(loader->held.front().first, loader->held.front().second);
    loader->answer(late.first, late.second);
    EXPECT_EQ(cellSprite(0), "emoji_icon_0") << "the big emoji's atlas came after the switch";
    EXPECT_EQ(input->currentEmojiType(), EmojiType::TEXT_EMOJI);
}

TEST_F(InputStrip, AZeroKeyboardHeightIsIgnoredAndADropOfMoreThan150Too) {
    engine->device().touchScreenKeyboard = true;
    engine->device().touchScreenKeyboardHeight = 700;
    // The zeros are skipped, 600 is passed on once though reported twice, 400 is skipped as a fall
    // of 200, and 500 is a fall of only 100 from 600, so it is passed on. The device's own 700
    // does not show up, as the hook's heights are used.
    std::deque<float> reports{0, 0, 600, 600, 400, 500};
    ExtendHook::RegisterGetKeyboardHeight([&] {
        float h = reports.empty() ? 500 : reports.front();
        if (!reports.empty()) reports.pop_front();
        return h;
    });
    focus();
    frames(8);
    EXPECT_EQ(keyboards, (std::vector<float>{600, 500}));
    EXPECT_FLOAT_EQ(input->historyKeyboardHeight(), 500);
}

TEST_F(InputStrip, AOneSecondHoldOpensPasteAndATapFocuses) {
    Vector2 at = centre(field->gameObject());
    es->PointerDown(at);
    seconds(1.1);
    es->PointerUp(at);
    EXPECT_EQ(pastes, 1);
    EXPECT_FALSE(field->isFocused()) << "a long press does not focus";
    es->PointerDown(at);
    seconds(0.3);
    es->PointerUp(at);
    // Waits past the hold time after the release, to show that the short tap leaves no paste
    // pending.
    seconds(1);
    EXPECT_EQ(pastes, 1);
    EXPECT_TRUE(field->isFocused());
    input->PasteText("pasted");
    EXPECT_EQ(field->text(), "pasted");
}

TEST_F(InputStrip, AMentionStaysWhenItsTextIsDeletedAndTwoPressesListTwice) {
    input->SetAtMessage(5, "Ann");
    input->SetAtMessage(5, "Ann");
    // Clearing the text does not clear the list of mentions; the same user pressed twice is in it
    // twice.
    field->setText("");
    focus();
    es->TypeText("x");
    input->ClickSendBtn();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].extra && sent[0].extra->atInfos);
    EXPECT_EQ(sent[0].extra->atInfos->size(), 2u);
}

TEST_F(InputStrip, APauseEndsInAMuteThatCameDuringIt) {
    SettingData::SetChannel(kWorld);
    focus();
    es->TypeText("hi");
    input->ClickSendBtn();
    // 600000000 ticks of 100 nanoseconds are 60 seconds, shown as 00:01:00. The mute arrives
    // during the three-second pause, and once that is over the field must stay closed and show the
    // mute instead of opening.
    SettingInfo::SetMuteSettings(true, MuteType::INPUT_FIELD, "MUTE_TIP", 600000000);
    seconds(3.2);
    EXPECT_FALSE(field->interactable);
    EXPECT_EQ(input->placeholderText(), "Muted 00:01:00");
}

} // namespace
} // namespace zq::parlo
