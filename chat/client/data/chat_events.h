/*
 * Defines the messages passed over the chat's bus as plain structs with one polymorphic base. The
 * sender fills the fields and sends the event, as DefaultCheckSendMessageLimit does with
 * CreateTipEvent. Events that only signal something have no fields and are shared through Events.
 */
#pragma once
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/c_message.h"
#include "chat/client/data/c_user_info.h"

#include <cstdint>
#include <map>
#include <string>

namespace zq::parlo {

// The events of the chat's own bus. Every event carries copies of what the
// stores hold, so a handler may keep it and read it on any thread.
struct CEvent {
    // Virtual, so an event can be deleted through the base and its real type found at run time.
    virtual ~CEvent() = default;
};

struct UpdateMessageEvent : CEvent {
    ChannelKey channel;
    int newMessageCount = 0;
    // Ordered by time stamp and message id; messages equal in both collapse into one entry.
    MessageSet messages;
    std::map<std::int64_t, CUserInfo> userInfos;
    bool shouldClearOld = false, isHistoryMsg = false, isPushNewMessage = false, isQuasiMessage = false;
    // A shared pointer, so it can be null and needs a test before use.
    MessagePtr nextPullStart;
    bool isFromLocal = false;
};
struct InitChannelEvent : CEvent {
    std::map<ChannelKey, CChannelInfo> channelInfos;
};
struct AddNewChannelEvent : CEvent {
    ChannelKey newChannelKey;
    CChannelInfo channelInfo;
};
struct UpdateChannelEvent : CEvent {
    ChannelKey channel;
    CChannelInfo channelInfo;
    bool shouldMoveUp = false;
};
struct SwitchChannelEvent : CEvent {
    // Starts as the world channel, while the other events' keys start as UNKNOWN.
    ChannelKey channel{ChannelType::WORLD};
};
struct DeleteChannelEvent : CEvent {
    ChannelKey channel;
};
struct ReSendChatMessageEvent : CEvent {
    int quasiMessageId = 0;
};
struct ClickUserAvatar : CEvent {
    std::int64_t userId = 0;
};
struct PressUserAvatar : CEvent {
    std::int64_t userId = 0;
    std::string userName;
};
struct ForceRebuildLayoutEvent : CEvent {};
struct RedDotEvent : CEvent {
    bool redDotState = false;
    ChannelKey channel;
};
struct CloseChatEvent : CEvent {};
struct CreateTipEvent : CEvent {
    // The finished text, already translated by the sender, not a language key.
    std::string tipText;
};
struct MuteSettingChangeEvent : CEvent {};
struct CreateLangPanelEvent : CEvent {
    std::string currentLang;
};
struct UserInfoChangeEvent : CEvent {
    std::int64_t userId = 0;
};
struct NetExceptionClosedEvent : CEvent {};

// The four events without fields, one object each.
struct Events {
    static const ForceRebuildLayoutEvent& forceRebuildLayoutEvent();
    static const CloseChatEvent& closeChatEvent();
    static const MuteSettingChangeEvent& muteSettingEvent();
    static const NetExceptionClosedEvent& netExceptionClosedEvent();
};

} // namespace zq::parlo
