/*
 * Runs the whole chat window from its template and checks how its parts act together: message
 * list, channel panel, input area, floating layer and pop-ups. Tests put messages in the store,
 * open the window, then send events, clicks or drags and step frames by hand. The window's start
 * step runs in the first frame after it is created, and work sent from other threads waits for a
 * later frame, so checks before and after a frame differ on purpose. Calls to the host's data side
 * are recorded and counted by name.
 */
#include "chat/client/message_translate.h"
#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/channel_scroll_show.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/input_area.h"
#include "chat/client/ui/k_input_field.h"
#include "chat/client/ui/language_panel.h"
#include "chat/client/ui/main_window_controller.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "chat/client/ui/tip.h"
#include "chat/client/ui/title_area.h"
#include "platform/engine/clipboard.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <thread>

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;
using testing::RecordingDataWrap;

const ChannelKey kWorld(ChannelType::WORLD, "1");
const ChannelKey kGuild(ChannelType::GUILD, "7");

// Two channels with World selected, and two known users: Ann is 5 and Bob is 6. They are in place
// before a window opens, because the window draws names and channels from them.
class ChatWindow : public ChatWindowFixture {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        wrap = std::make_shared<RecordingDataWrap>();
        DataController::Init(wrap);
        CChannelInfo world(kWorld), guild(kGuild);
        world.channelName = "World";
        guild.channelName = "Guild";
        SettingData::AddChannels({{kWorld, world}, {kGuild, guild}});
        SettingData::SetChannel(kWorld);
        UserData::AddUserInfo(5, person(5, "Ann"));
        UserData::AddUserInfo(6, person(6, "Bob"));
    }
    void TearDown() override {
        // Static state outlives a test. A transport set for translations, for one, captures locals
        // of the test that set it.
        MessageTranslate::Reset();
        DataController::Exit();
        ChatWindowFixture::TearDown();
    }
    static CUserInfo person(std::int64_t id, std::string name) {
        CUserInfo u;
        u.userId = id;
        u.userName = std::move(name);
        u.avatarId = "avatar_1";
        return u;
    }
    // Goes through the same store that a push from the server would use, so an open window gets
    // the update event. The sender is Ann unless another id is given.
    static void store(const ChannelKey& k, std::int64_t id, std::int64_t time, const std::string& text,
                      std::int64_t from = 5) {
        MessageData::AddMessageData(k, CMessage::FromServer(text, id, time, from, k, MessageType::Text));
    }
    // Three frames cover the start step and the drawing that follows it. The check is an EXPECT
    // because gtest's ASSERT macros need a function that returns void.
    MainWindowController& open() {
        GameObject& w = openWindow();
        window = w.getComponent<MainWindowController>();
        EXPECT_TRUE(window);
        frames(3);
        return *window;
    }
    // The rows as drawn, in order, each as the sender's name and the text.
    std::vector<std::string> messageRows() {
        std::vector<std::string> out;
        ChatScrollShow* l = window->chatScrollShow();
        for (int i = 0; i < l->showEleCount(); ++i) out.push_back(l->row(i)->Summary());
        return out;
    }
    // Long enough for the channel panel's slide to finish, so positions read afterwards are final.
    void settle() { seconds(1.5); }
    // The window open on one stored message, the channel panel away, and a
    // long press on its row.
    void pressOnlyMessage(const std::string& text) {
        store(kWorld, 1, kNow, text);
        open();
        window->HiddenChannel();
        settle();
        MessagePressEvent press;
        // The event carries the row's transform, and the window works out the pressed message from
        // it.
        press.messageItem = &window->chatScrollShow()->row(0)->transform();
        EventManage::SendEvent(press);
    }

    std::shared_ptr<RecordingDataWrap> wrap;
    MainWindowController* window = nullptr;
};

TEST_F(ChatWindow, OpeningShowsTheStoredMessagesAndSlidesTheChannelsIn) {
    store(kWorld, 1, kNow, "first");
    store(kWorld, 2, kNow + 1000, "second", 6);
    std::vector<bool> ready;
    // Stands in for a host that waits on a zero-delay timer. Update(0) must not fire it; the first
    // frame that moves time does.
    TimeEventMgr::RegisterTimeEvent(0, [&] { ready.push_back(true); });
    TimeEventMgr::Update(0);
    EXPECT_TRUE(ready.empty()) << "delay 0 waits for a tick with time in it";
    open();
    EXPECT_EQ(ready.size(), 1u) << "the host's finish callback runs in the window's start step";
    EXPECT_EQ(messageRows(), (std::vector<std::string>{"Ann: first", "Bob: second"}));
    EXPECT_TRUE(window->showChannel());
    EXPECT_TRUE(window->sliding());
    settle();
    EXPECT_FALSE(window->sliding());
    // With the channels shown, the chat part rests at the full offset of 513.
    EXPECT_NEAR(window->chatModel()->anchoredPosition().x, window->maxOffset(), 0.01);
    EXPECT_FLOAT_EQ(window->maxOffset(), 513);
    ASSERT_EQ(window->channelScrollShow()->rows().size(), 2u);
    EXPECT_EQ(window->titleArea()->channelName()->text, "World");
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 3);
    // The 2 is the id of the newest stored message.
    EXPECT_EQ(wrap->count("read 2"), 1) << "the selected channel is read to its end";
}

TEST_F(ChatWindow, APushAtTheStartIsNeitherLostNorDoubled) {
    store(kWorld, 1, kNow, "stored");
    GameObject& w = openWindow();
    window = w.getComponent<MainWindowController>();
    // The start step runs in the next frame; a push before it and one after.
    store(kWorld, 2, kNow + 1000, "before start");
    // The start step reads the store, which already holds message 2, while the push of message 2
    // also raised an event. Handling both without care would draw it twice.
    frames(1);
    store(kWorld, 3, kNow + 2000, "after start");
    frames(3);
    EXPECT_EQ(messageRows(), (std::vector<std::string>{"Ann: stored", "Ann: before start", "Ann: after start"}));
}

// Closing the channels also closes the emoji panel. A drag that ends is judged by its direction
// and by the middle of the 513 range, 256.5, moved by 150 towards the side it came from.
TEST_F(ChatWindow, TheToggleClosesTheEmojiPanelAndDragsDecideByDirection) {
    open();
    settle();
    window->ClickEmojiIcon();
    EXPECT_TRUE(window->showEmojiPanel());
    EXPECT_TRUE(window->inputArea()->transform().find("EmojiPanel")->gameObject().activeSelf());
    ASSERT_TRUE(es->ClickObject(window->titleArea()->transform().find("ToggleIcon")->gameObject()));
    EXPECT_FALSE(window->showChannel());
    EXPECT_FALSE(window->showEmojiPanel());
    EXPECT_FALSE(window->inputArea()->transform().find("EmojiPanel")->gameObject().activeSelf());
    settle();
    EXPECT_NEAR(window->channelModel()->anchoredPosition().x, 0, 0.01);
    // A drag to the right that ends at 120 opens (120 > 256.5 - 150) ...
    window->CommonHorizontalDrag(120);
    window->CommonHorizontalDragEnd();
    EXPECT_TRUE(window->showChannel());
    // The next drag is relative, so the panel first has to come to rest at 513.
    settle();
    // ... a drag to the left that ends at 400 closes (400 > 256.5 + 150 is false).
    window->CommonHorizontalDrag(-113);
    // 513 less 113 is 400, which is under the limit of 406.5, so the drag closes the panel.
    EXPECT_NEAR(window->channelModel()->anchoredPosition().x, 400, 0.02);
    window->CommonHorizontalDragEnd();
    EXPECT_FALSE(window->showChannel());
}

// The same two events are sent with the panel open and then closed. While it is open, the press
// adds nobody to the input and the tap is spent on closing the panel; once it is closed, the tap
// reaches the host and the press adds the user.
TEST_F(ChatWindow, WithTheChannelsShownAnAvatarTapOnlyClosesThemAndAPressDoesNothing) {
    std::vector<std::string> hostClicks;
    ExtendHook::RegisterAvatarClickEvent([&](const std::string& id) { hostClicks.push_back(id); });
    open();
    ASSERT_TRUE(window->showChannel());
    PressUserAvatar press;
    press.userId = 5;
    press.userName = "Ann";
    EventManage::SendEvent(press);
    EXPECT_TRUE(window->inputArea()->atUsers().empty());
    ClickUserAvatar click;
    click.userId = 5;
    EventManage::SendEvent(click);
    EXPECT_FALSE(window->showChannel());
    EXPECT_TRUE(hostClicks.empty());
    EventManage::SendEvent(click);
    EXPECT_EQ(hostClicks, std::vector<std::string>{"5"});
    EventManage::SendEvent(press);
    EXPECT_EQ(window->inputArea()->atUsers().size(), 1u);
}

TEST_F(ChatWindow, AMuteFromAnotherThreadTakesEffectInTheNextFrame) {
    open();
    // The length 600000000 is shown as one minute, so it is counted in units of 100 ns. The join
    // makes sure the setting is stored before the field is looked at.
    std::thread([] { SettingInfo::SetMuteSettings(true, MuteType::INPUT_FIELD, "MUTE_TIP", 600000000); }).join();
    auto* field = window->inputArea()->field();
    // Still usable, because the change waits for the window's next frame on the main thread.
    EXPECT_TRUE(field->interactable);
    frames(1);
    EXPECT_FALSE(field->interactable);
    EXPECT_EQ(window->inputArea()->placeholderText(), "Muted 00:01:00");
}

TEST_F(ChatWindow, EventsThatActAtOnceAreHandedToTheMainThreadFromOthers) {
    open();
    settle();
    std::thread([] {
        CreateTipEvent tip;
        tip.tipText = "from the network";
        EventManage::SendEvent(tip);
    }).join();
    // The event was sent and the thread has ended, yet nothing is built until the main thread runs
    // a frame.
    EXPECT_EQ(window->floatLayer()->transform().childCount(), 0u);
    frames(1);
    ASSERT_EQ(window->floatLayer()->transform().childCount(), 1u);
    auto* text = window->floatLayer()->transform().getChild(0).find("Text")->gameObject().getComponent<Text>();
    EXPECT_EQ(text->text, "from the network");
}

TEST_F(ChatWindow, TheKeyboardClosesTheEmojiPanelAndLiftsTheInput) {
    open();
    window->ClickEmojiIcon();
    // The height with the emoji panel open, kept to show that the keyboard's layout replaces it.
    const float before = window->contentArea()->sizeDelta().y;
    window->ChangeLayoutWithKeyboard(600);
    EXPECT_FALSE(window->showEmojiPanel());
    EXPECT_TRUE(window->showKeyboard());
    // 600 screen pixels (the window's own scale is 1), less the field's place above the bottom, plus 20.
    const float expected = 600 - (0 + 30) + 20;
    // 600 less 30 plus 20 gives 590. The content area shrinks by that much and the input moves up
    // by the same amount, so the two still meet.
    EXPECT_FLOAT_EQ(window->keyboardHeight(), expected);
    EXPECT_FLOAT_EQ(window->contentArea()->sizeDelta().y, window->contentAreaDefaultSizeY() - expected);
    EXPECT_FLOAT_EQ(window->inputAreaRect()->anchoredPosition().y, expected);
    EXPECT_NE(before, window->contentArea()->sizeDelta().y);
    window->HiddenKeyboard();
    EXPECT_FLOAT_EQ(window->contentArea()->sizeDelta().y, window->contentAreaDefaultSizeY());
    EXPECT_FLOAT_EQ(window->inputAreaRect()->anchoredPosition().y, 0);
}

TEST_F(ChatWindow, AVerticalDragThatEndsAtTheTopAlwaysAsksForOlderHistory) {
    // Thirty rows, so there is a list to scroll and a value of 1 means its top.
    for (int i = 1; i <= 30; ++i) store(kWorld, i, kNow + i, "m" + std::to_string(i));
    open();
    auto* bar = window->chatScrollShow()->transform().find("Scrollbar Vertical")->gameObject().getComponent<Scrollbar>();
    bar->setValue(1);
    window->VerticalDragEnd();
    EXPECT_EQ(wrap->count("pull"), 1);
    // The bar has not moved since the last drag, and a pull is still expected.
    window->VerticalDragEnd();
    EXPECT_EQ(wrap->count("pull"), 2) << "v = 1 pulls even when it did not rise";
    EXPECT_FLOAT_EQ(window->lastScrollBarValue(), 1);
}

// The window keeps the threshold it found, 12, and sets 3 while it is open. Closing must bring 12
// back each time it is asked, and so must destroying a window that was not closed.
TEST_F(ChatWindow, ClosingTwiceAndDestroyingRestoreTheDragThreshold) {
    es->pixelDragThreshold = 12;
    open();
    EXPECT_EQ(window->defaultDragThreshold(), 12);
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 3);
    ExtendInterface::CloseChat();
    frames(1);
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 12);
    EXPECT_TRUE(window->chatScrollShow()->destroyed());
    // Set back to 3 by hand, so the second close has something to restore and cannot pass by doing
    // nothing.
    es->pixelDragThreshold = 3;
    ExtendInterface::CloseChat();
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 12) << "again";
    EXPECT_TRUE(window->chatScrollShow()->totalEle().empty());

    // A window destroyed without a close restores it too, and hears nothing after.
    GameObject& second = openWindow();
    frames(2);
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 3);
    destroy(second);
    frames(1);
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 12);
    // Closing destroyed the first window's list but not the window, whose handler stays
    // registered. Only the second window was destroyed, and its handler is gone.
    EXPECT_EQ(EventManage::HandlerCount(typeid(UpdateMessageEvent)), 1u) << "the first window's";
    // A message from another thread after one window is gone; the two frames that follow just have
    // to pass.
    std::thread([] { store(kWorld, 9, kNow + 9, "late"); }).join();
    frames(2);
}

// The answer to a translation can come long after the request, when the list has been drawn again.
// It has to find its row by message and not by the row object that was pressed.
TEST_F(ChatWindow, ATranslationGoesToTheRowThatShowsItsMessageWhenItIsBack) {
    store(kWorld, 1, kNow, "bonjour");
    store(kWorld, 2, kNow + 1000, "salut", 6);
    std::function<void(MessageTranslate::Reply)> reply;
    // Keeps the callback instead of answering, so the test picks the moment and the thread of the
    // reply.
    MessageTranslate::SetTransport([&](const std::string&, const std::string&, std::function<void(MessageTranslate::Reply)> d) {
        reply = std::move(d);
    });
    open();
    settle();
    window->HiddenChannel();
    settle();
    MessageItemShow* first = window->chatScrollShow()->row(0);
    ASSERT_EQ(first->Summary(), "Ann: bonjour");
    MessagePressEvent press;
    press.messageItem = &first->transform();
    EventManage::SendEvent(press);
    ASSERT_TRUE(window->pressPanel());
    ASSERT_TRUE(window->pressedMessage());
    EXPECT_EQ(window->pressedMessage()->message, "bonjour");
    window->TranslateAction();
    EXPECT_FALSE(window->pressPanel());
    ASSERT_TRUE(reply) << "the request is out";
    frames(1);
    EXPECT_EQ(first->transform().find("Left/Message/BubbleFrameTrans/Content")->gameObject().getComponent<Text>()->text,
              "Translating...");
    // The list is drawn again meanwhile: the message now shows in another row.
    store(kWorld, 0, kNow - 1000, "older");
    // Leaving the channel and coming back draws the list anew. The older message sorts first by
    // time, which moves bonjour from row 0 to row 1.
    SettingData::SetChannel(kGuild);
    SettingData::SetChannel(kWorld);
    frames(3);
    MessageItemShow* now = window->chatScrollShow()->row(1);
    ASSERT_EQ(now->Summary(), "Ann: bonjour");
    // Without a different row object, the test could not tell a lookup by message from a kept row
    // pointer.
    ASSERT_NE(now, first);
    // The reply arrives off the main thread, as a network callback might, and shows up after the
    // frames below.
    std::thread([&] {
        reply({200, R"({"code":"suc","data":[{"text":"hello","sourLangCode":"fr","success":true,"cached":false}]})", ""});
    }).join();
    frames(2);
    auto* trans = now->transform().find("Left/Message/BubbleFrameTrans");
    ASSERT_TRUE(trans->gameObject().activeSelf());
    EXPECT_EQ(trans->find("Content")->gameObject().getComponent<Text>()->text, "hello");
}

// Copy puts the bare message text on the clipboard, without the sender's name. The paste button
// lives in the floating layer, writes the clipboard into the input field and then goes away.
TEST_F(ChatWindow, CopyTakesThePressedMessageAndTheFloatingLayerClosesPopUps) {
    pressOnlyMessage("copy me");
    window->CopyAction();
    EXPECT_EQ(Clipboard::text(), "copy me");
    frames(1);
    window->OpenPaste();
    ASSERT_EQ(window->floatLayer()->transform().childCount(), 1u);
    Transform* pasteT = window->floatLayer()->transform().getChild(0).find("Paste");
    ASSERT_TRUE(pasteT);
    GameObject* paste = &pasteT->gameObject();
    EXPECT_EQ(paste->transform().find("Text")->gameObject().getComponent<Text>()->text, "Paste it");
    ASSERT_TRUE(es->ClickObject(*paste));
    EXPECT_EQ(window->inputArea()->field()->text(), "copy me");
    frames(1);
    EXPECT_EQ(window->floatLayer()->transform().childCount(), 0u);
    // A tap on the floating layer closes whatever it holds.
    CreateTipEvent tip;
    tip.tipText = "one";
    EventManage::SendEvent(tip);
    // A tip and a language panel now share the layer, so the tap has to clear both.
    CreateLangPanelEvent lang;
    lang.currentLang = "EN";
    EventManage::SendEvent(lang);
    EXPECT_EQ(window->floatLayer()->transform().childCount(), 2u);
    ASSERT_TRUE(es->ClickObject(*window->floatLayer()));
    frames(1);
    EXPECT_EQ(window->floatLayer()->transform().childCount(), 0u);
}

class ChatPanels : public ChatWindow {};

TEST_F(ChatPanels, TwoTipsRiseAndFadeOnTheirOwn) {
    open();
    CreateTipEvent tip;
    tip.tipText = "first";
    EventManage::SendEvent(tip);
    seconds(0.5);
    tip.tipText = "second";
    EventManage::SendEvent(tip);
    Transform& layer = window->floatLayer()->transform();
    ASSERT_EQ(layer.childCount(), 2u);
    // Looks the child up anew on each call. The index follows the order of creation, so 0 is the
    // first tip.
    auto y = [&](std::size_t i) { return layer.getChild(i).gameObject().getComponent<RectTransform>()->anchoredPosition().y; };
    frames(1);
    EXPECT_GE(y(0), 10) << "the first stands";
    EXPECT_LT(y(1), 10) << "the second rises from the same start";
    // The first tip is now a little over 2 s old: fading, but just short of its end at about 2.1
    // s, so child 0 is still that tip.
    seconds(1.5);
    auto* group = layer.getChild(0).gameObject().getComponent<CanvasGroup>();
    EXPECT_LT(group->alpha, 1) << "the first fades";
    seconds(1.5);
    EXPECT_EQ(layer.childCount(), 0u) << "both gone after about 2.1 s each";
}

// Submitting does something only when a language other than the current one is chosen: then the
// panel closes and the new channel is joined. The same language, or none at all, leaves the panel
// open and joins nothing.
TEST_F(ChatPanels, TheChooserStaysOnTheSameLanguageAndSwitchesOnAnother) {
    open();
    CreateLangPanelEvent lang;
    lang.currentLang = "EN";
    EventManage::SendEvent(lang);
    frames(1);
    GameObject& panel = window->floatLayer()->transform().getChild(0).gameObject();
    auto* chooser = panel.getComponent<LanguagePanel>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(panel.transform().find("Main/LangPanel/EN")->gameObject().getComponent<Toggle>()->isOn());
    chooser->Submit();
    frames(1);
    EXPECT_FALSE(panel.destroyed()) << "the current language keeps it open";
    EXPECT_EQ(wrap->count("join"), 0);
    // With no toggle on there is nothing to choose.
    Transform* langs = panel.transform().find("Main/LangPanel");
    auto* group = langs->gameObject().getComponent<ToggleGroup>();
    ASSERT_TRUE(group);
    // A toggle group normally keeps one toggle on, so it has to allow switching off before EN can
    // be cleared.
    group->allowSwitchOff = true;
    panel.transform().find("Main/LangPanel/EN")->gameObject().getComponent<Toggle>()->setIsOn(false);
    // Makes sure the group did not turn another toggle on instead. Children without a Toggle are
    // passed over.
    for (std::size_t i = 0; i < langs->childCount(); ++i) {
        auto* t = langs->getChild(i).gameObject().getComponent<Toggle>();
        ASSERT_FALSE(t && t->isOn()) << i;
    }
    chooser->Submit();
    frames(1);
    EXPECT_FALSE(panel.destroyed());
    EXPECT_EQ(wrap->count("join"), 0);
    // The group's usual rule returns before FR is chosen, as it would be for a user.
    group->allowSwitchOff = false;
    panel.transform().find("Main/LangPanel/FR")->gameObject().getComponent<Toggle>()->setIsOn(true);
    ASSERT_TRUE(es->ClickObject(panel.transform().find("Main/Submit")->gameObject()));
    frames(1);
    EXPECT_EQ(window->floatLayer()->transform().childCount(), 0u);
    EXPECT_EQ(wrap->count("join"), 1) << "the French channel is joined";
}

TEST_F(ChatPanels, OptionButtonsUse22ForANonChineseUser) {
    pressOnlyMessage("hi");
    GameObject* panel = window->pressPanel();
    ASSERT_TRUE(panel);
    // Both versions of the panel, above and below the message, are checked, though one of them is
    // hidden.
    for (const char* path : {"BgDown/Translate/Text", "BgUp/Translate/Text", "BgDown/Copy/Text", "BgUp/Copy/Text"})
        EXPECT_FLOAT_EQ(panel->transform().find(path)->gameObject().getComponent<Text>()->fontSize, 22) << path;
    // Exactly one of the two versions is active; which one is left open here.
    EXPECT_NE(panel->transform().find("BgUp")->gameObject().activeSelf(),
              panel->transform().find("BgDown")->gameObject().activeSelf());
}

} // namespace
} // namespace zq::parlo
