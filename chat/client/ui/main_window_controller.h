#pragma once
#include "chat/client/data/chat_events.h"
#include "chat/client/data/message_extra.h"
#include "chat/client/ui/message_press_event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/ui/event_data.h"
#include "platform/ui/rect_transform.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zq {
class CanvasGroup;
} // namespace zq

namespace zq::parlo {

class ChannelScrollShow;
class ChatScrollShow;
class InputArea;
class KScrollRect;
class MessageItemShow;
class NoDrawRayCast;
class TitleArea;
struct WindowEventState;

// The chat window's root: it wires the title bar, the message list, the
// channel panel, the input strip and the floating layer together, builds the
// first view from the stores when it starts, forwards the chat's events to
// the part that shows them, ticks the chat's frame timer, and lays the window
// out as the keyboard, the emoji panel, a taller input and the sliding
// channel panel take room. It opens the small pop-ups (message options,
// paste, language chooser, tips).
//
// Events may come on any thread. Message and channel events only reach the
// two lists' queues; the others act at once on the main thread and are
// handed to the main thread's queue when they come from another. Handlers
// reach the window through a shared state that destruction clears first, so
// a late event finds nothing. Closing and destroying each restore the UI
// input's drag threshold.
class MainWindowController : public Component {
public:
    const char* typeName() const override { return "MainWindowController"; }

    // The layout's references.
    Ref<GameObject> chatScrollView, channelScrollView;
    Ref<KScrollRect> chatTouchRecv, channelTouchRecv;
    Ref<GameObject> pressPanelTmp, LangOption, InputPaste, Tip;
    float dragAniMoveSpeed = 10;

    // Values the layout may change.
    float pullMessageLimit = 0.01f;
    float sensitive = 1;
    float offsetWithKeyboard = 20;
    int chatDragThreshold = 3;
    float optionPanelHeight = 60;
    float posLimitDown = 100;
    float panelOffsetY = 15;
    float horizontalOffset = 150;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // The parts' callbacks.
    void ToggleChannel();
    void HiddenChannel();
    void SendChatMessage(const std::string& message, MessageType type, std::shared_ptr<const MessageExtra> extra);
    void UpdateTitleArea();
    void SetReadMarkToEnd(const ChannelKey& channel);
    void ReduceContentAreaHeight(float diff);
    void ChangeLayoutWithKeyboard(float height);
    void ChangeKeyboardLayout();
    void HiddenKeyboard();
    void ClickEmojiIcon();
    void HiddenEmojiPanel();
    void ChangeEmojiPanelLayout();
    void OpenPaste();
    void SetLanguageChannel(const std::string& toggleName);
    void CommonDragStart(PointerEventData& e);
    void CommonHorizontalDrag(float offsetX);
    void CommonHorizontalDragEnd();
    void ChannelDragStart(PointerEventData& e);
    void ChannelHorizontalDrag(float offsetX);
    void ChannelHorizontalDragEnd();
    void VerticalDragEnd();

    // The handlers of the chat's events that act at once (main thread).
    void SetSwitchChannel(const SwitchChannelEvent& e);
    void ReSendChatMessage(const ReSendChatMessageEvent& e);
    void HandleClickUserAvatar(const ClickUserAvatar& e);
    void HandlePressUserAvatar(const PressUserAvatar& e);
    void HandleMessagePressEvent(const MessagePressEvent& e);
    void ForceReBuildLayoutHandle();
    void CreateTip(const CreateTipEvent& e);
    void CreateChangeLanguagePanel(const CreateLangPanelEvent& e);
    void CloseChat();

    // The option panel's actions, on the message pressed when it opened.
    void TranslateAction();
    void CopyAction();

    // State, for the console and for tests.
    bool showChannel() const { return showChannel_; }
    bool showEmojiPanel() const { return showEmojiPanel_; }
    bool showKeyboard() const { return showKeyboard_; }
    float keyboardHeight() const { return keyboardHeight_; }
    float maxOffset() const { return maxOffset_; }
    float contentViewportHeight() const { return contentViewportHeight_; }
    float contentAreaDefaultSizeY() const { return contentAreaDefaultSizeY_; }
    float emojiPanelHeight() const { return emojiPanelHeight_; }
    float lastScrollBarValue() const { return lastScrollBarValue_; }
    int defaultDragThreshold() const { return defaultDragThreshold_; }
    bool sliding() const { return horizontalMove_.running(); }
    ChatScrollShow* chatScrollShow() const;
    ChannelScrollShow* channelScrollShow() const;
    InputArea* inputArea() const;
    TitleArea* titleArea() const;
    GameObject* floatLayer() const;
    GameObject* pressPanel() const { return pressPanel_.get(); }
    GameObject* backBottom() const { return backBottom_.get(); }
    RectTransform* contentArea() const { return contentAreaRect_.get(); }
    RectTransform* inputAreaRect() const;
    RectTransform* chatModel() const;
    RectTransform* channelModel() const;
    const std::optional<CMessage>& pressedMessage() const { return pressedMessage_; }

private:
    friend struct WindowEventState;
    void RegisterEvent();
    void UnRegisterEvent();
    void RegisterUIEvent();
    void startHorizontalMove();
    Routine HorizontalMove();
    void setFloatCatching(bool on);
    void clearFloatLayer();
    void restoreDragThreshold();
    GameObject* spawnOnFloat(GameObject* tmp);

    std::shared_ptr<WindowEventState> events_;
    RoutineHandle horizontalMove_;
    Ref<RectTransform> chatModel_, channelModel_, contentAreaRect_, inputAreaRect_;
    Ref<TitleArea> titleArea_;
    Ref<GameObject> inputAreaObj_, contentAreaObj_, backBottom_, floatLayer_, defaultObjPool_;
    Ref<NoDrawRayCast> floatRayCast_;
    Ref<ChatScrollShow> chatScrollShow_;
    Ref<ChannelScrollShow> channelScrollShow_;
    Ref<InputArea> inputArea_;
    Ref<CanvasGroup> chatContentCanvasGroup_, inputAreaCanvasGroup_;
    float screenScall_ = 1;
    float maxOffset_ = 513;
    bool showChannel_ = false;
    float contentAreaDefaultSizeY_ = -330;
    float contentViewportHeight_ = 0;
    float emojiPanelHeight_ = 330;
    float inputAreaDefaultAnchoredPosY_ = 0;
    bool showEmojiPanel_ = false;
    float keyboardHeight_ = 0;
    bool showKeyboard_ = false;
    float lastScrollBarValue_ = 100;
    float inputFieldToBottom_ = 0;
    int defaultDragThreshold_ = 0;
    float contentAreaHeightDiff_ = 0;
    Ref<GameObject> pressPanel_;
    Ref<MessageItemShow> curMessageItem_;
    std::optional<CMessage> pressedMessage_;
    bool channelItemMove_ = false, dragDirection_ = false, flag_ = false;
    bool isShowChannelDrag_ = true;
    bool contentClickAdded_ = false, emojiClickAdded_ = false;
};

} // namespace zq::parlo
