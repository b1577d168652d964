#pragma once
#include "chat/client/data/message_extra.h"
#include "chat/client/ui/emoji_type.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {
class GameObject;
class Sprite;
class Transform;
struct PointerEventData;
} // namespace zq

namespace zq::parlo {

class KInputField;

// The chat window's input strip: the text field, the send and emoji buttons
// and the emoji panel with its three kinds. It decides whether something may
// be sent (mutes, the host's limit, the pause in the public channels, the
// repeat refusal in the internal mode), attaches the users mentioned, keeps
// a map from caret positions to places in the text so inline emoji go where
// the caret is, grows with the text's lines and follows the touch keyboard.
// It sends nothing itself: the window gives it the callbacks.
//
// Text places count characters (code points). Caret indexes are clamped to
// the map, a map that no longer fits the text is built again from it, and a
// deletion moves the later places back by what it took.
class InputArea : public Component {
public:
    struct EmojiGroup {
        Vector2 cellSize;
        int firstKey;
        Vector2 spacing;
    };
    static constexpr int MAX_EXEC_COUNT = 120;
    static constexpr int MAX_NOT_CHANGE_COUNT = 60;
    static constexpr std::array<EmojiGroup, 3> emojiGroupInfo{
        {{{60, 60}, 0, {16, 20}}, {{60, 60}, 0, {16, 20}}, {{120, 120}, 124, {16, 0}}}};

    const char* typeName() const override { return "InputArea"; }

    // Set by the window.
    std::function<void(const std::string&, MessageType, std::shared_ptr<const MessageExtra>)> sendChatMessage;
    std::function<void()> openPaste;
    std::function<void(float)> changeLayoutWithMultiline;
    std::function<void(float)> changeLayoutWithKeyboard;
    std::function<void()> clickEmojiIcon;
    std::function<void()> hiddenKeyboard;
    float inputAreaWidth = 0;

    // Set in the layout.
    Ref<GameObject> emojiTmp, spineTmp;
    Ref<Transform> emojiContent, emojiTypeList;
    int maxSendLimitTime = 3;
    int internalLimitTime = 5;
    float pressTimeThreshold = 1;
    Vector2 emojiTypeCheckedSize{92, 78};
    Vector2 emojiTypeDefaultSize{92, 74};
    // Where the big and the animated emoji's pictures are published.
    std::string bigEmojiBaseUrl = "https://emoji.chat.invalid/quorvel/emoji/emoji_icon_group_2/";
    std::string spineEmojiBaseUrl = "https://emoji.chat.invalid/quorvel/emoji/emoji_icon_group_1/";

    void start() override;
    void remapReferences(const ObjectRemap& copies) override;

    void ClickSendBtn();
    bool GetSendState(const std::string& message, MessageType messageType, ChannelType channelType);
    void SwitchEmojiPanel(int emojiType, bool isInit);
    void EmojiClickHandle(GameObject& cell);
    void PasteText(const std::string& text);
    void SetAtMessage(std::int64_t userId, const std::string& userName);
    void ChangeInputFieldState(bool state, const std::string& tipContent);
    void ForbiddenInputField(const std::string& tipText);
    std::shared_ptr<const MessageExtra> CreateBigEmojiMessageExtra(const std::string& name) const;

    // State, for the window and for tests.
    KInputField* field() const;
    const std::vector<int>& caretToStrPos() const { return caretToStrPos_; }
    int currentCaretPos() const { return currentCaretPos_; }
    EmojiType currentEmojiType() const { return currentEmojiType_; }
    const std::vector<AtInfo>& atUsers() const { return atUsers_; }
    const std::vector<Ref<GameObject>>& emojiItems() const { return emojiItems_; }
    const std::vector<Ref<GameObject>>& spineItems() const { return spineItems_; }
    const std::vector<std::string>& spineNames() const { return spineNames_; }
    int lineCount() const { return lineCount_; }
    float historyKeyboardHeight() const { return historyKeyboardHeight_; }
    // The placeholder's text.
    std::string placeholderText() const;
    bool sendPaused() const { return pauseRunning_; }

private:
    void RecordCaretPos(bool isEmoji, int caretPos);
    bool MapFits() const;
    void RebuildMap();
    void OnValueChanged(const std::string& text);
    void SetPlaceholder(const std::string& text);
    GameObject* GetEmojiItem();
    GameObject* GetSpineItem();
    // A hidden cell of items shown again, else a new one made from tmpl.
    GameObject* GetCell(const Ref<GameObject>& tmpl, std::vector<Ref<GameObject>>& items, int& hiddenStart,
                        const char* tapChild);
    void ShowTip(const std::string& text);
    Routine LimitSendRate();
    Routine ChangeTextAreaHeight();
    Routine ResetCurrentCaretPos();
    Routine DelayShowOption();
    Routine ChangeInputLayout();
    void StartPause();

    Ref<GameObject> inputAreaBg_, inputField_, textArea_, textAreaText_, textAreaCaret_, sendBtn_, emojiIcon_;
    Ref<KInputField> field_;
    float inputTextAreaWidth_ = 0;
    float lastTextAreaHeight_ = 0, lastTextAreaWidth_ = 0;
    std::vector<float> spaceNotUses_{0};
    int lineCount_ = 1;
    std::vector<int> caretToStrPos_{0};
    std::u32string lastText_;
    int currentCaretPos_ = 0;
    std::string lastSendMessageText_;
    bool hasSent_ = false;
    std::shared_ptr<Sprite> emojiTypeCheckedBg_, emojiTypeDefaultBg_;
    std::vector<std::string> spineNames_;
    RoutineHandle delayShowOption_, keyboardTracking_, pause_;
    bool pauseRunning_ = false;
    EmojiType currentEmojiType_ = EmojiType::TEXT_EMOJI;
    std::vector<Ref<GameObject>> emojiItems_, spineItems_;
    int hiddenEmojiStartIndex_ = -1, hiddenSpineStartIndex_ = -1;
    float historyKeyboardHeight_ = -1;
    int historyFreameCount_ = -1;
    std::vector<AtInfo> atUsers_;
    std::uint64_t panelGeneration_ = 0;
};

} // namespace zq::parlo
