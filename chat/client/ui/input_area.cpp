/*
 * Runs the chat input row: editing with inline emoji, sending, the pause between public messages,
 * and layout changes as the text or the keyboard grows. start() finds the child objects, wires
 * their events and fills the first emoji panel, so the other methods depend on it. Editing rests
 * on three fields that must change together: lastText_, currentCaretPos_ and caretToStrPos_, which
 * maps each caret place to an offset in the text. Code that sets the text silently has to update
 * them itself. Messages leave through the sendChatMessage callback after GetSendState agrees.
 */
#include "chat/client/ui/input_area.h"
#include "chat/client/ui/node_path.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/extend_hook.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/chat_skeleton_graphic.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/k_input_field.h"
#include "chat/client/ui/mute_tip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_atlas.h"
#include "platform/engine/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_screen_keyboard.h"
#include "platform/ui/utf8.h"

#include <algorithm>

namespace zq::parlo {

namespace {
RectTransform* rectOf(const Ref<GameObject>& g) {
    GameObject* o = g.get();
    return o ? o->getComponent<RectTransform>() : nullptr;
}
// A missing asset, or one that is not a sprite, gives null. The cast drops const because the tab
// backgrounds are kept as mutable sprite pointers.
std::shared_ptr<Sprite> builtInSprite(const char* name) {
    auto a = ResourceManage::GetResource(name, ChatAssetType::Sprite, true);
    auto s = a ? a->as<Sprite>() : nullptr;
    return std::const_pointer_cast<Sprite>(s);
}
// Sending to these channels starts the pause; the others have none.
bool isPublic(ChannelType t) { return t == ChannelType::WORLD || t == ChannelType::LANGUAGE; }
// Counts code points, not bytes, to match the offsets in caretToStrPos_: "é" as one code point is
// two bytes in UTF-8 but counts as 1.
int length(const std::string& s) { return static_cast<int>(utf8::decode(s).size()); }
} // namespace

KInputField* InputArea::field() const { return field_.get(); }

void InputArea::remapReferences(const ObjectRemap& copies) {
    copies.apply(emojiTmp);
    copies.apply(spineTmp);
    copies.apply(emojiContent);
    copies.apply(emojiTypeList);
}

void InputArea::start() {
    Transform& t = transform();
    inputAreaBg_ = objectAt(t, "Bg");
    inputField_ = objectAt(t, "InputField");
    textArea_ = objectAt(t, "InputField/TextArea");
    textAreaText_ = objectAt(t, "InputField/TextArea/Text");
    textAreaCaret_ = objectAt(t, "InputField/TextArea/Caret");
    sendBtn_ = objectAt(t, "SendBtn");
    emojiIcon_ = objectAt(t, "EmojiIcon");
    if (GameObject* f = inputField_.get()) field_ = f->getComponent<KInputField>();
    emojiTypeCheckedBg_ = builtInSprite("SpritesNew/chat_emojichecked");
    emojiTypeDefaultBg_ = builtInSprite("SpritesNew/chat_emojidefault");

    // The width of one text line is the base width plus both size deltas, which may be negative:
    // 600 with deltas of -40 and -20 leaves 540. OnValueChanged compares the text against it.
    inputTextAreaWidth_ = inputAreaWidth;
    if (RectTransform* r = rectOf(inputField_)) inputTextAreaWidth_ += r->sizeDelta().x;
    if (RectTransform* r = rectOf(textArea_)) inputTextAreaWidth_ += r->sizeDelta().x;
    KInputField* f = field_.get();
    if (f) {
        lastTextAreaHeight_ = f->preferredHeight();
        lastTextAreaWidth_ = f->preferredWidth();
    }
    if (SettingInfo::IsInternal()) maxSendLimitTime = internalLimitTime;
    // A mute already in force when the view starts locks the field at once, with its text as the
    // placeholder.
    auto mute = SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD);
    if (mute.state) ForbiddenInputField(MuteTip::Text(mute));
    if (GameObject* s = spineTmp.get())
        if (auto* g = s->getComponent<ChatSkeletonGraphic>()) spineNames_ = g->animationNames;

    // The listeners below can outlive this view, so they capture a Ref and do nothing once it
    // yields null.
    Ref<InputArea> self(this);
    if (Transform* tabs = emojiTypeList.get())
        for (std::size_t i = 0; i < tabs->childCount(); ++i) {
            // Each tab's listener needs its own number, so it is captured by value. Tabs beyond
            // the known emoji groups do not react.
            int kind = static_cast<int>(i);
            EventTriggerListener::GetListener(tabs->getChild(i).gameObject())
                .onPointClickWithoutParams.add(Delegate<void()>::from([self, kind] {
                    if (InputArea* a = self.get(); a && kind < static_cast<int>(emojiGroupInfo.size()))
                        a->SwitchEmojiPanel(kind, false);
                }));
        }
    if (GameObject* fo = inputField_.get()) {
        auto& l = EventTriggerListener::GetListener(*fo);
        // A press starts a timer that opens the paste option and a click stops it, so only a press
        // held past pressTimeThreshold gets there. Stopping first keeps a second press from
        // leaving two timers running.
        l.onPointDown.add(EventTriggerListener::PointEventDelegate::from([self](GameObject&, PointerEventData&) {
            InputArea* a = self.get();
            if (!a) return;
            a->stopRoutine(a->delayShowOption_);
            a->delayShowOption_ = a->startRoutine(a->DelayShowOption());
        }));
        l.onPointClickWithoutParams.add(Delegate<void()>::from([self] {
            if (InputArea* a = self.get()) a->stopRoutine(a->delayShowOption_);
        }));
    }
    if (f) {
        f->onTouchScreenKeyboardStatusChanged.AddListener([](TouchScreenKeyboardStatus) {
            ChatLog::Debug("Parlo keyboard height " + std::to_string(ExtendHook::ExtendGetKeyboardHeight()));
        });
        f->onSelect.AddListener([self](std::string) {
            InputArea* a = self.get();
            if (!a) return;
            ChatLog::Info("InputField select");
            // The field's caret is read at the end of the frame, while keyboard tracking starts
            // afresh so that no two tracking loops report heights side by side.
            a->startRoutine(a->ResetCurrentCaretPos());
            a->stopRoutine(a->keyboardTracking_);
            a->keyboardTracking_ = a->startRoutine(a->ChangeInputLayout());
        });
        f->onDeselect.AddListener([self](std::string) {
            InputArea* a = self.get();
            if (!a) return;
            // Tracking ends before hiddenKeyboard runs, so no later keyboard height can undo the
            // layout that callback restores.
            a->stopRoutine(a->keyboardTracking_);
            if (a->hiddenKeyboard) a->hiddenKeyboard();
        });
        f->onValueChanged.AddListener([self](std::string text) {
            if (InputArea* a = self.get()) a->OnValueChanged(text);
        });
    }
    if (GameObject* b = sendBtn_.get())
        EventTriggerListener::GetListener(*b).onPointClickWithoutParams.add(
            Delegate<void()>::of(this, &InputArea::ClickSendBtn));
    if (GameObject* e = emojiIcon_.get())
        EventTriggerListener::GetListener(*e).onPointClickWithoutParams.add(Delegate<void()>::from([self] {
            if (InputArea* a = self.get(); a && a->clickEmojiIcon) a->clickEmojiIcon();
        }));
    // The flag forces the first fill even if this kind is already the current one, which would
    // otherwise count as no change.
    SwitchEmojiPanel(static_cast<int>(EmojiType::TEXT_EMOJI), true);
}

void InputArea::ShowTip(const std::string& text) {
    CreateTipEvent e;
    e.tipText = text;
    EventManage::SendEvent(e);
}

void InputArea::SetPlaceholder(const std::string& text) {
    KInputField* f = field_.get();
    if (!f) return;
    // The placeholder may be some other kind of graphic; then the cast gives null and the text is
    // left alone.
    if (auto* p = dynamic_cast<Text*>(f->placeholder.get())) p->text = text;
}

std::string InputArea::placeholderText() const {
    KInputField* f = field_.get();
    auto* p = f ? dynamic_cast<Text*>(f->placeholder.get()) : nullptr;
    return p ? p->text : "";
}

// Decides whether a message may go out now, and may show a tip while doing so. A locked field
// refuses silently, a pop-up mute refuses with its tip, and the limit check comes last, where true
// means blocked.
bool InputArea::GetSendState(const std::string& message, MessageType messageType, ChannelType channelType) {
    KInputField* f = field_.get();
    if (!f || !f->interactable) return false;
    auto popUp = SettingInfo::GetMuteSetting(MuteType::POP_UP);
    if (popUp.state) {
        ShowTip(CommonUIHandle::GetLangCustom(popUp.tipContent));
        return false;
    }
    return !CommonUIHandle::CheckSendMessageLimit(message, messageType, channelType);
}

void InputArea::ClickSendBtn() {
    KInputField* f = field_.get();
    if (!f) return;
    const std::string text = f->text();
    const ChannelType channelType = SettingData::SelectChannel().type_;
    // The empty check comes second, so a muted player sees the mute tip even with nothing typed.
    if (!GetSendState(text, MessageType::Text, channelType) || text.empty()) return;
    // Only the text sent just before is refused, so sending A, B, A passes. Builds that are not
    // internal skip this check.
    if (SettingInfo::IsInternal() && hasSent_ && text == lastSendMessageText_) {
        ShowTip(CommonUIHandle::GetLangCustom(LangCustomKey::REPEAT_LIMIT));
        return;
    }
    lastSendMessageText_ = text;
    hasSent_ = true;
    std::shared_ptr<const MessageExtra> extra;
    // The collected mentions go out with this one message and are then forgotten, so the next
    // message does not mention the same users.
    if (!atUsers_.empty()) {
        extra = std::make_shared<MessageExtra>(MessageExtra::Mentions(atUsers_));
        atUsers_.clear();
    }
    if (sendChatMessage) sendChatMessage(text, MessageType::Text, extra);
    // Clearing the text silently bypasses OnValueChanged, so the caret state is reset by hand: an
    // empty text has the single caret place 0. The field is fetched again because the send
    // callback may have removed it.
    currentCaretPos_ = 0;
    lastText_.clear();
    caretToStrPos_ = {0};
    if (KInputField* still = field_.get()) still->SetTextWithoutNotify("");
    startRoutine(ChangeTextAreaHeight());
    if (isPublic(channelType)) StartPause();
}

// A new pause replaces a running one; two countdowns would overwrite each other's placeholder, and
// the first to end would unlock the field early.
void InputArea::StartPause() {
    stopRoutine(pause_);
    pause_ = startRoutine(LimitSendRate());
}

// Locks the field and counts down in its placeholder: a limit of 3 shows 3, 2 and 1 for a second
// each. With a limit of 0 the loop is skipped and the field unlocks at once unless a mute holds.
// The field is looked up again after the waits, since it may be gone by then.
Routine InputArea::LimitSendRate() {
    pauseRunning_ = true;
    int t = maxSendLimitTime;
    if (KInputField* f = field_.get()) f->interactable = false;
    while (t > 0) {
        SetPlaceholder(CommonUIHandle::FormatPlaceholders(CommonUIHandle::GetLangCustom(LangCustomKey::SEND_LIMIT),
                                                          {std::to_string(t)}));
        co_await secondsRealtime(1);
        --t;
    }
    pauseRunning_ = false;
    // A mute that came during the pause outlasts it.
    auto mute = SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD);
    if (mute.state) {
        ForbiddenInputField(MuteTip::Text(mute));
        co_return;
    }
    SetPlaceholder("");
    if (KInputField* f = field_.get()) f->interactable = true;
}

void InputArea::ChangeInputFieldState(bool state, const std::string& tipContent) {
    if (KInputField* f = field_.get()) f->interactable = state;
    SetPlaceholder(tipContent);
}

void InputArea::ForbiddenInputField(const std::string& tipText) {
    if (KInputField* f = field_.get()) f->interactable = false;
    SetPlaceholder(tipText);
}

// Adds to the end of the text, wherever the caret stands.
void InputArea::PasteText(const std::string& text) {
    if (KInputField* f = field_.get()) f->setText(f->text() + text);
}

// The user is kept in atUsers_ until the next text message is sent. Only the name goes into the
// text, with a space on both sides, as in " @Ann ".
void InputArea::SetAtMessage(std::int64_t userId, const std::string& userName) {
    atUsers_.push_back({userId, userName});
    if (KInputField* f = field_.get()) f->setText(f->text() + " @" + userName + " ");
}

// Checks the map against the field: one entry for each caret place, including the one after the
// last character, and each equal to the field's own offset. For "a<sprite=5>b" that is {0, 1, 11,
// 12}, as the ten-character tag counts as one place. Without a field there is nothing to disagree
// with.
bool InputArea::MapFits() const {
    KInputField* f = field_.get();
    if (!f) return true;
    int places = f->caretCount() + 1;
    if (static_cast<int>(caretToStrPos_.size()) != places) return false;
    for (int i = 0; i < places; ++i)
        if (caretToStrPos_[static_cast<std::size_t>(i)] != f->stringPositionOf(i)) return false;
    return true;
}

void InputArea::RebuildMap() {
    KInputField* f = field_.get();
    if (!f) return;
    caretToStrPos_.clear();
    int places = f->caretCount() + 1;
    for (int i = 0; i < places; ++i) caretToStrPos_.push_back(f->stringPositionOf(i));
}

// Brings the map from lastText_ to the field's present text. caretPos is the caret place after the
// change, and a negative one stands for currentCaretPos_. The sign of the length change and
// isEmoji choose between one new place for a whole tag, one per typed character, and one place
// removed.
void InputArea::RecordCaretPos(bool isEmoji, int caretPos) {
    KInputField* f = field_.get();
    if (!f) return;
    if (caretPos < 0) caretPos = currentCaretPos_;
    std::u32string text = utf8::decode(f->text());
    int d = static_cast<int>(text.size()) - static_cast<int>(lastText_.size());
    auto& map = caretToStrPos_;
    const int last = static_cast<int>(map.size()) - 1;
    if (d >= 0 && isEmoji) {
        // One place is added for all d characters of the tag. With "ab" and map {0, 1, 2}, a
        // ten-character tag after "a" gives caretPos 2: 1 + 10 is inserted there and the tail
        // moves by 10, giving {0, 1, 11, 12}.
        caretPos = std::clamp(caretPos, 1, last + 1);
        map.insert(map.begin() + caretPos, map[static_cast<std::size_t>(caretPos - 1)] + d);
        for (std::size_t i = static_cast<std::size_t>(caretPos) + 1; i < map.size(); ++i) map[i] += d;
    } else if (d >= 0) {
        // Each typed character gets a place one past its left neighbour, then everything after the
        // caret moves by d. Typing "x" before a lone ten-character tag turns {0, 10} into {0, 1,
        // 10} and then {0, 1, 11}.
        caretPos = std::clamp(caretPos, d, last + d);
        int j = caretPos - d;
        for (int n = 0; n < d; ++n, ++j)
            map.insert(map.begin() + j + 1, map[static_cast<std::size_t>(j)] + 1);
        for (std::size_t i = static_cast<std::size_t>(caretPos) + 1; i < map.size(); ++i) map[i] += d;
    } else if (last >= 1) {
        // The field has taken one character, but an emoji is a whole tag, so the remainder goes
        // too. In "a<sprite=5>b" with the caret now at 1, s is 1 and e is 11, so nine more
        // characters are erased and {0, 1, 11, 12} becomes {0, 1, 2}. For a plain character the
        // remainder is 0 and the text is not touched.
        caretPos = std::clamp(caretPos, 0, last - 1);
        int s = map[static_cast<std::size_t>(caretPos)];
        int e = map[static_cast<std::size_t>(caretPos) + 1];
        int rest = std::clamp(e - s - 1, 0, std::max(0, static_cast<int>(text.size()) - s));
        if (rest > 0 && s <= static_cast<int>(text.size())) {
            text.erase(static_cast<std::size_t>(s), static_cast<std::size_t>(rest));
            // Setting the text silently keeps this correction from coming back through
            // OnValueChanged as another edit.
            f->SetTextWithoutNotify(utf8::encode(text));
            f->setCaretPosition(caretPos);
        }
        map.erase(map.begin() + caretPos + 1);
        // Every later place moves back by the element the deletion took.
        for (std::size_t i = static_cast<std::size_t>(caretPos) + 1; i < map.size(); ++i) map[i] -= e - s;
    }
    // The steps above assume a simple edit. Deleting several plain characters at once, for
    // example, removes only one place from the map, so it ends up too long and is read afresh from
    // the field.
    if (!MapFits()) {
        ChatLog::Warning("record caret pos failed: the map no longer fits the text; rebuilt");
        RebuildMap();
        currentCaretPos_ = std::clamp(currentCaretPos_, 0, static_cast<int>(caretToStrPos_.size()) - 1);
    }
    // Read back from the field rather than taken from the local text, because the deletion branch
    // may have shortened it. The next change is measured against this.
    lastText_ = utf8::decode(f->text());
}

void InputArea::OnValueChanged(const std::string& text) {
    KInputField* f = field_.get();
    if (!f) return;
    // The caret moves by the change in length, from 2 to 3 when "ab" becomes "abc". This has to
    // come before RecordCaretPos, which reads the caret and then overwrites lastText_.
    currentCaretPos_ += length(text) - static_cast<int>(lastText_.size());
    RecordCaretPos(false, -1);
    float w = f->preferredWidth();
    float h = f->preferredHeight();
    // The last entry of spaceNotUses_ is the width lost at the ends of the full lines. With a line
    // width of 500, an entry of 0 and a text growing from 480 to 510, the first line breaks: 500 -
    // 480 = 20 is stored and the next break comes once the width passes 980.
    if (w + spaceNotUses_.back() > inputTextAreaWidth_ * static_cast<float>(lineCount_) ||
        h > lastTextAreaHeight_ + 1) {
        spaceNotUses_.push_back(inputTextAreaWidth_ * static_cast<float>(lineCount_) - lastTextAreaWidth_);
        ++lineCount_;
        startRoutine(ChangeTextAreaHeight());
    }
    // The first entry has to stay, since the check above reads back() without testing for empty.
    // Each pop goes with one line less, just as each push went with one more.
    if (spaceNotUses_.size() > 1 && w < lastTextAreaWidth_ && h < lastTextAreaHeight_ + 1) {
        spaceNotUses_.pop_back();
        --lineCount_;
        startRoutine(ChangeTextAreaHeight());
    }
    lastTextAreaWidth_ = f->preferredWidth();
}

// Reads the preferred height a frame after the edit and passes on only the difference: from 40 to
// 72, the field, the background and the callback all get 32, and a shrinking text gives a negative
// number. Of several runs started in one frame, the first takes the whole difference and the rest
// find 0 and stop.
Routine InputArea::ChangeTextAreaHeight() {
    co_await nextFrame();
    KInputField* f = field_.get();
    if (!f) co_return;
    float pref = f->preferredHeight();
    float d = pref - lastTextAreaHeight_;
    lastTextAreaHeight_ = pref;
    if (d == 0) co_return;
    if (RectTransform* r = rectOf(inputField_)) r->setSizeDelta({r->sizeDelta().x, r->sizeDelta().y + d});
    if (RectTransform* r = rectOf(inputAreaBg_)) r->setSizeDelta({r->sizeDelta().x, r->sizeDelta().y + d});
    if (RectTransform* r = rectOf(textAreaText_)) r->setAnchoredPosition({0, 0});
    if (RectTransform* r = rectOf(textAreaCaret_)) r->setAnchoredPosition({0, 0});
    if (changeLayoutWithMultiline) changeLayoutWithMultiline(d);
}

Routine InputArea::ResetCurrentCaretPos() {
    co_await endOfFrame();
    // The clamp keeps the caret a valid index into the map, which EmojiClickHandle uses to find
    // where to insert.
    if (KInputField* f = field_.get())
        currentCaretPos_ = std::clamp(f->caretPosition(), 0, static_cast<int>(caretToStrPos_.size()) - 1);
}

Routine InputArea::DelayShowOption() {
    co_await secondsRealtime(pressTimeThreshold);
    if (openPaste) openPaste();
}

// Follows the on-screen keyboard frame by frame while it slides in, and reports each new height.
// The first height accepted and the frames it took are remembered across runs and steer the later
// ones. While no keyboard is visible the loop just waits, until a deselect stops it.
Routine InputArea::ChangeInputLayout() {
    float oldHeight = 0;
    int exec = 0, unchanged = 0, frames = 0;
    for (;;) {
        co_await nextFrame();
        ++frames;
        if (!TouchScreenKeyboard::visible()) continue;
        float h = ExtendHook::ExtendGetKeyboardHeight();
        ChatLog::Debug("Parlo keyboard height " + std::to_string(h));
        const float screenHeight = static_cast<float>(Engine::current().screen().height);
        // A height counts when it lies strictly between 0 and the screen's. Once one is
        // remembered, any reading is let through after twice the first run's frames: if that took
        // 10 frames, a reading of 0 is accepted from frame 21 on.
        bool accepted = (h > 0 && h < screenHeight) ||
                        (historyKeyboardHeight_ != -1 && frames > 2 * historyFreameCount_);
        if (!accepted) continue;
        if (historyKeyboardHeight_ == -1) {
            historyFreameCount_ = frames;
            historyKeyboardHeight_ = h;
        } else if (historyKeyboardHeight_ - h > 150) {
            h = historyKeyboardHeight_;
        } else {
            historyKeyboardHeight_ = h;
        }
        ChatLog::Debug("Parlo keyboard height taken " + std::to_string(h));
        if (h != oldHeight) {
            oldHeight = h;
            unchanged = 0;
            if (changeLayoutWithKeyboard) changeLayoutWithKeyboard(h);
        }
        // Only accepted frames count towards these limits. The first bounds the whole run, the
        // second the frames since the height last changed.
        if (++exec > historyFreameCount_ + MAX_EXEC_COUNT) co_return;
        if (++unchanged > historyFreameCount_ + MAX_NOT_CHANGE_COUNT) co_return;
    }
}

void InputArea::SwitchEmojiPanel(int emojiType, bool isInit) {
    if ((emojiType == static_cast<int>(currentEmojiType_) && !isInit) || emojiType < 0 ||
        emojiType >= static_cast<int>(emojiGroupInfo.size()))
        return;
    if (Transform* tabs = emojiTypeList.get()) {
        auto tab = [&](int i, Vector2 size, const std::shared_ptr<Sprite>& bg) {
            if (i < 0 || static_cast<std::size_t>(i) >= tabs->childCount()) return;
            GameObject& g = tabs->getChild(static_cast<std::size_t>(i)).gameObject();
            if (auto* r = g.getComponent<RectTransform>()) r->setSizeDelta(size);
            if (auto* img = g.getComponent<Image>()) img->sprite = bg;
        };
        // The old tab is reset before the new one is marked, because on the first call both may be
        // the same tab and the checked look has to win.
        tab(static_cast<int>(currentEmojiType_), emojiTypeDefaultSize, emojiTypeDefaultBg_);
        tab(emojiType, emojiTypeCheckedSize, emojiTypeCheckedBg_);
    }
    for (auto& c : emojiItems_)
        if (GameObject* g = c.get()) g->setActive(false);
    for (auto& c : spineItems_)
        if (GameObject* g = c.get()) g->setActive(false);
    // All existing cells are hidden now, so GetCell may reuse them from index 0; -1 says there are
    // none to reuse.
    hiddenEmojiStartIndex_ = emojiItems_.empty() ? -1 : 0;
    hiddenSpineStartIndex_ = spineItems_.empty() ? -1 : 0;
    const EmojiGroup& group = emojiGroupInfo[static_cast<std::size_t>(emojiType)];
    // Raised for animated emoji as well, so an atlas still loading for the previous kind cannot
    // fill this panel.
    ++panelGeneration_;
    LayoutGroup* grid = emojiContent ? emojiContent->gameObject().getComponent<LayoutGroup>() : nullptr;
    if (static_cast<EmojiType>(emojiType) == EmojiType::SPINE_EMOJI) {
        if (grid) {
            grid->cellSize = group.cellSize;
            grid->gridSpacing = group.spacing;
            grid->paddingTop = 40;
            grid->paddingLeft = 20;
        }
        // Each animation plays on the track numbered like its cell; EmojiClickHandle later uses
        // the cell's index to read the name back from that track.
        for (std::size_t i = 0; i < spineNames_.size(); ++i)
            if (GameObject* cell = GetSpineItem())
                if (auto* g = cell->getComponent<ChatSkeletonGraphic>())
                    g->SetAnimation(static_cast<int>(i), spineNames_[i], true);
        if (RectTransform* r = emojiContent ? emojiContent->gameObject().getComponent<RectTransform>() : nullptr)
            RebuildLayouts(*r);
    } else {
        Ref<InputArea> self(this);
        const std::uint64_t gen = panelGeneration_;
        ResourceManage::GetEmojiAtlasAsync(
            std::to_string(emojiType),
            [self, gen, group](ChatAssetPtr a) {
                InputArea* s = self.get();
                // An atlas that comes after another kind was chosen is not shown.
                if (!s || s->panelGeneration_ != gen) return;
                auto atlas = a ? a->as<SpriteAtlas>() : nullptr;
                if (!atlas) {
                    ChatLog::Error("ParloError the emoji atlas is not a sprite atlas");
                    return;
                }
                Transform* content = s->emojiContent.get();
                if (LayoutGroup* g = content ? content->gameObject().getComponent<LayoutGroup>() : nullptr) {
                    g->cellSize = group.cellSize;
                    g->gridSpacing = group.spacing;
                    g->paddingTop = static_cast<float>(static_cast<int>(group.spacing.y));
                }
                for (std::size_t i = 0; i < atlas->spriteCount(); ++i) {
                    auto sprite = atlas->GetSprite("emoji_icon_" + std::to_string(group.firstKey + static_cast<int>(i)));
                    if (!sprite) continue;
                    if (GameObject* cell = s->GetEmojiItem())
                        if (auto* img = cell->getComponent<Image>()) img->sprite = sprite;
                }
                if (RectTransform* r = content ? content->gameObject().getComponent<RectTransform>() : nullptr)
                    RebuildLayouts(*r);
            },
            [](const std::string& e) { ChatLog::Error("ParloError " + e); });
    }
    // Set last, because the tab code above still needs the previous kind.
    currentEmojiType_ = static_cast<EmojiType>(emojiType);
}

GameObject* InputArea::GetEmojiItem() { return GetCell(emojiTmp, emojiItems_, hiddenEmojiStartIndex_, nullptr); }

// An animated emoji takes its taps on its "RayCheck" child when it has one.
GameObject* InputArea::GetSpineItem() { return GetCell(spineTmp, spineItems_, hiddenSpineStartIndex_, "RayCheck"); }

// Hands out the hidden cells in order and creates a new one when they run out. With three hidden
// cells, three calls return cells 0 to 2 and the fourth creates cell 3 and moves the index to 4,
// so the fifth creates one too. The tap listener is added only on creation, as a reused cell still
// has its own.
GameObject* InputArea::GetCell(const Ref<GameObject>& tmpl, std::vector<Ref<GameObject>>& items, int& hiddenStart,
                               const char* tapChild) {
    if (hiddenStart != -1 && hiddenStart < static_cast<int>(items.size())) {
        GameObject* g = items[static_cast<std::size_t>(hiddenStart++)].get();
        if (g) g->setActive(true);
        return g;
    }
    GameObject* tmp = tmpl.get();
    Transform* content = emojiContent.get();
    if (!tmp || !content) return nullptr;
    GameObject& cell = instantiate(*tmp, content);
    cell.setActive(true);
    Ref<InputArea> self(this);
    Transform* tap = tapChild ? cell.transform().find(tapChild) : nullptr;
    GameObject& target = tap ? tap->gameObject() : cell;
    Ref<GameObject> targetRef(target);
    EventTriggerListener::GetListener(target).onPointClickWithoutParams.add(
        Delegate<void()>::from([self, targetRef] {
            InputArea* a = self.get();
            GameObject* t = targetRef.get();
            if (a && t) a->EmojiClickHandle(*t);
        }));
    items.push_back(Ref<GameObject>(cell));
    // The first hidden cell stays past the cells in use.
    if (hiddenStart != -1) hiddenStart = static_cast<int>(items.size());
    return &cell;
}

// A text emoji is inserted at the caret; the other kinds are sent at once as messages of their
// own. A cell carries no key, so its position in the item list tells which emoji was tapped.
void InputArea::EmojiClickHandle(GameObject& cell) {
    const EmojiGroup& group = emojiGroupInfo[static_cast<std::size_t>(currentEmojiType_)];
    KInputField* f = field_.get();
    if (currentEmojiType_ == EmojiType::TEXT_EMOJI) {
        auto it = std::find_if(emojiItems_.begin(), emojiItems_.end(),
                               [&](const Ref<GameObject>& r) { return r.get() == &cell; });
        if (it == emojiItems_.end() || !f || !f->interactable) return;
        // With a firstKey of 100, the third cell has index 2 and gives key 102.
        int key = static_cast<int>(it - emojiItems_.begin()) + group.firstKey;
        std::u32string text = utf8::decode(f->text());
        currentCaretPos_ = std::clamp(currentCaretPos_, 0, static_cast<int>(caretToStrPos_.size()) - 1);
        // The map turns the caret place into a text offset, so the new tag cannot split an
        // existing one: place 2 of {0, 1, 11, 12} is offset 11, just behind the tag.
        int at = std::clamp(caretToStrPos_[static_cast<std::size_t>(currentCaretPos_)], 0,
                            static_cast<int>(text.size()));
        text.insert(static_cast<std::size_t>(at), utf8::decode("<sprite=" + std::to_string(key) + ">"));
        // Set silently because OnValueChanged would move the caret by every character of the tag.
        // Here it moves one place, and RecordCaretPos is told that the insertion is an emoji.
        f->SetTextWithoutNotify(utf8::encode(text));
        ++currentCaretPos_;
        RecordCaretPos(true, -1);
        // Typing goes on after the emoji.
        f->setCaretPosition(currentCaretPos_);
        return;
    }
    auto popUp = SettingInfo::GetMuteSetting(MuteType::POP_UP);
    if (popUp.state) {
        ShowTip(CommonUIHandle::GetLangCustom(popUp.tipContent));
        return;
    }
    std::string text;
    MessageType type = MessageType::Emoji;
    if (currentEmojiType_ == EmojiType::BIG_EMOJI) {
        auto it = std::find_if(emojiItems_.begin(), emojiItems_.end(),
                               [&](const Ref<GameObject>& r) { return r.get() == &cell; });
        if (it == emojiItems_.end()) return;
        text = "emoji_icon_" + std::to_string(static_cast<int>(it - emojiItems_.begin()) + group.firstKey);
    } else {
        type = MessageType::Gif;
        // The tap is taken by the "RayCheck" child, so the cell with the animation is its parent.
        Transform* parent = cell.transform().parent();
        GameObject* spineCell = parent ? &parent->gameObject() : nullptr;
        auto* graphic = spineCell ? spineCell->getComponent<ChatSkeletonGraphic>() : nullptr;
        if (!graphic) return;
        auto it = std::find_if(spineItems_.begin(), spineItems_.end(),
                               [&](const Ref<GameObject>& r) { return r.get() == spineCell; });
        if (it == spineItems_.end()) return;
        int index = static_cast<int>(it - spineItems_.begin());
        const auto* entry = graphic->track(index);
        if (!entry) return;
        text = entry->animation;
    }
    const ChannelType channelType = SettingData::SelectChannel().type_;
    // Asked before the pause starts, since the pause locks the field and a locked field is
    // refused.
    if (!GetSendState(text, type, channelType)) return;
    if (isPublic(channelType)) StartPause();
    if (sendChatMessage) sendChatMessage(text, type, CreateBigEmojiMessageExtra(text));
}

// Builds the picture's address and fixed display size from the panel kind, so it has to run while
// the tapped kind is still current. Base and name are joined with nothing between them.
std::shared_ptr<const MessageExtra> InputArea::CreateBigEmojiMessageExtra(const std::string& name) const {
    ImageInfo info;
    if (currentEmojiType_ == EmojiType::BIG_EMOJI) {
        info.url = bigEmojiBaseUrl + name + ".png";
        info.width = info.height = 304;
    } else {
        info.url = spineEmojiBaseUrl + name + ".gif";
        info.width = 122;
        info.height = 114;
    }
    return std::make_shared<MessageExtra>(MessageExtra::Image(info));
}

} // namespace zq::parlo
