#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/c_user_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/ui/delegate_chain.h"
#include "chat/client/ui/fresh_on_copy.h"
#include "chat/client/ui/message_content_item.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zq {
class GameObject;
class Image;
class RectTransform;
class RichText;
class Text;
class Transform;
} // namespace zq

namespace zq::parlo {

class ChatAnimator;
class ChatSkeletonGraphic;
class CircleImage;

// One row of the message list, drawn as a time separator, a broadcast
// banner, or a message with its sender's avatar, name and title; every form
// answers the row's height. The row carries the press gestures of the
// window (avatar click and long press, bubble long press, the failed mark's
// re-send) and shows a message's translation under its bubble.
//
// Rows are reused: each form first clears what the last one left, and every
// asynchronous arrival (sprites, effects) carries the row's draw generation,
// so one that lands after the row moved on is dropped.
class MessageItemShow : public Component {
public:
    const char* typeName() const override { return "MessageItemShow"; }

    Vector2 defaultMessageFrameRectSize{400, 75};
    Vector2 defaultItemRectSize{683, 150};
    Vector2 TimeStampItemSize{683, 60};
    Vector2 broadcastItemSize{683, 60};
    Vector2 bigEmojiItemSize{683, 266};
    Vector2 guildInviteSize{683, 360};
    Vector2 guildInviteSizeNew{683, 396};
    Vector2 spineEmojiItemSize{683, 220};
    Vector2 spineSendStatePos{36, -60};
    Vector2 emojiSendStatePos{-36, -100};
    Vector2 textSendStateDefaultPos{-218, -3.6f};
    float lineHeight = 45;
    float timestampBgOffset = 40;
    float textDistance = 50;
    float speed = 100;
    float pressTimeThreshold = 1;
    std::vector<MessageContentItem> MessageContentItems;
    std::string guildShareLinkBg = "SpritesNew/guild_sharedlinks";
    static constexpr int BIG_EMOJI_INDEX = 2;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // Separator form.
    float UpdateView(std::int64_t timeStamp);
    // Broadcast form.
    float UpdateView(const CMessage& msg);
    // Message form.
    float UpdateView(const CMessage& msg, const CUserInfo& userInfo);

    // From any thread: the text is stored, then the flag raised; the row
    // shows it in its next frame.
    void SetAddTranslateMessage(const std::string& message);

    // What the row shows.
    const MessagePtr& currentMsg() const { return currentMsg_; }
    const std::optional<CUserInfo>& currentUserInfo() const { return currentUserInfo_; }
    float currentSizeY() const { return currentSizeY_; }
    std::int64_t currentTimestamp() const { return currentTimestamp_; }
    std::int64_t userId() const { return userId_; }
    int quasiMessageId() const { return quasiMessageId_; }
    bool shouldPlayBroadcastAni() const { return shouldPlayBroadcastAni_; }
    float broadcastTextMaskWidth() const { return broadcastTextMaskWidth_; }
    const std::string& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    std::uint64_t drawGeneration() const { return generation_; }
    const std::map<std::string, Ref<GameObject>>& itemExtraObjs() const { return itemExtraObjs_; }

    // One line of what the row shows, for consoles and tests: "separator
    // <time>", "broadcast: <text>", or "<name>: <text>" with "(pending)" or
    // "(failed)" for an own message on its way; inline emoji read "[emoji]".
    std::string Summary() const;

    // Chooses the row's extra-view entry for a message type, or none.
    const MessageContentItem* ContentItemFor(MessageType type) const;

private:
    struct Group {
        Ref<GameObject> root;
        Ref<CircleImage> avatarIcon;
        Ref<Image> avatarFrame;
        Ref<Text> name;
        Ref<Transform> message;
        Ref<GameObject> bubbleFrame;
        Ref<Text> content;
        Ref<Image> bigEmoji;
        Ref<ChatSkeletonGraphic> spine;
        Ref<GameObject> guildInvite, guildInviteNew;
        Ref<GameObject> bubbleTrans;
        Ref<Text> transContent;
        Ref<GameObject> sendState, loading, failed;
        Ref<ChatAnimator> sendStateAnimator;
    };

    void findGroup(Group& g, const char* name);
    void HiddenAllEle();
    Group& GetShowEle(const CMessage& msg);
    void SetUserInfo(Group& g, const CUserInfo& userInfo);
    void SetNameLabel();
    float UpdateTextMessage(Group& g, const CMessage& msg, bool isUnSupport);
    float UpdateBigEmoji(Group& g, const CMessage& msg);
    float UpdateSpineEmoji(Group& g, const CMessage& msg);
    float UpdateGuildInviteMessage(Group& g, const CMessage& msg);
    float UpdateExtraView(Group& g, const CMessage& msg, const CUserInfo& userInfo);
    void SetTextWithOutline(Text* label, const std::string& text);
    void ReplaceInviteClick(GameObject* bg, const std::string& clickParam);
    void AddTranslateMessage(const std::string& text);
    void BroadcastStep();
    void HandleFxObj(GameObject& fx, Transform& parent);
    void setRowSize(Vector2 size);
    float rowHeight() const;

    // Gestures.
    void AvatarDown();
    void AvatarUp();
    void AvatarClick();
    void BubbleDown();
    void BubbleUp();
    void ResendClick();
    Routine AvatarPressWait();
    Routine BubblePressWait();

    Group left_, right_;
    Ref<GameObject> timeStampEle_, broadcastEle_;
    Ref<Text> timeLabel_;
    Ref<RectTransform> timeBg_;
    Ref<Text> broadcastText1_, broadcastText2_;
    Ref<GameObject> broadcastGuide_, broadcastWorld_;
    Ref<GameObject> bubbleGestureFrame_;

    std::int64_t userId_ = 0;
    float broadcastTextMaskWidth_ = 0;
    float broadcastTextRealWidth_ = 0;
    bool shouldPlayBroadcastAni_ = false;
    int quasiMessageId_ = 0;
    RoutineHandle messagePressRoutine_, avatarPressRoutine_;
    bool pressEventHasTrigger_ = false;
    TimeEventHandle timeHandle_ = TimeEventHandle::DefaultTimeHandle();
    std::optional<CUserInfo> currentUserInfo_;
    MessagePtr currentMsg_;
    float currentSizeY_ = 0;
    std::int64_t currentTimestamp_ = -1;
    std::map<std::string, Ref<GameObject>> itemExtraObjs_;
    std::string outlineColor_;
    float outlineWidth_ = 0;
    std::uint64_t generation_ = 0;
    // The invitation cards' current click handlers, replaced at each draw.
    std::map<const GameObject*, Delegate<void()>> inviteClicks_;

    FreshOnCopy<std::mutex> translateMu_;
    std::string translateMessage_;
    FreshOnCopy<std::atomic<bool>> shouldAddTranslateMessage_;
};

} // namespace zq::parlo
