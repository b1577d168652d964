#pragma once
#include "chat/client/data/channel_base_info.h"
#include "chat/client/data/host_records.h"
#include "chat/client/data/message_extra.h"
#include "chat/client/light_weight_message.h"
#include "platform/base/delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The host game's adapter to the chat library, the one door the scripts use.
// It installs the game's services as the chat's hooks and moves the two
// hooks the chat calls from its network thread (red dots, message pushes)
// onto the game's main loop through the game's event bus (10000, 10001).
class ParloCtrl {
public:
    using ExitHook = Delegate<void()>;
    using RedDotAction = std::function<void(int red, int blue)>;
    using PushAction = std::function<void(const parlo::LightWeightMessage&)>;

    static void Init(std::int32_t appId, const parlo::UserInfo& userInfo,
                     std::optional<parlo::GameConfigInfo> gameConfig,
                     std::function<void(bool)> finishCallback);
    static bool OpenChat();
    static void CloseChat();
    static void UpdateUserInfo(const parlo::UserInfo& userInfo);
    static std::int32_t SendChatMessage(parlo::ChannelType channelType, const std::string& channelId,
                                        const std::string& content, parlo::MessageType messageType,
                                        std::optional<parlo::MessageExtra> messageExtra);
    static void JoinChannel(const parlo::ChannelBaseInfo& info);
    static void UpdateChannelInfo(const parlo::ChannelBaseInfo& info);
    static void ExitChannel(parlo::ChannelType channelType, const std::string& channelId);
    static void ExitChannelByChanelType(parlo::ChannelType channelType);
    static void Exit();
    static void SwitchChannel(parlo::ChannelType channelType, std::int64_t userId);
    static bool SwitchChannelByChannelType(parlo::ChannelType channelType);
    // Decimal user ids; one that is not a number fails the whole call (std::invalid_argument)
    // and the black list stays as it was.
    static void SetBlackList(const std::vector<std::string>& blackList);
    static void SetMuteSetting(bool state, parlo::MuteType muteType, const std::string& tipContent);
    // The chained hooks; with an owner (a script's Lua state) a hook lasts
    // as long as it, also a red-dot report already queued for the main loop.
    static void RegisterAvatarClickEvent(std::function<void(const std::string&)> hook,
                                         std::optional<std::weak_ptr<const void>> owner = std::nullopt);
    static void RegisterSendMessageLimit(
        std::function<bool(const std::string&, parlo::MessageType, parlo::ChannelType)> h);
    static void RegisterRedDotEvent(RedDotAction action,
                                    std::optional<std::weak_ptr<const void>> owner = std::nullopt);
    static void RegisterGuildInviteHook(std::function<void(const std::string&)> hook);
    static void RegisterCommonUIEventHook(std::function<void(const std::string&)> hook);
    static std::optional<parlo::LightWeightMessage> GetChannelLastMessage(parlo::ChannelType channelType);
    static void RegisterMessagePushEvent(PushAction action);
    static void ClearMessagePushEvent();
    static void SendGameEvent(std::int32_t type, const std::string& param);
    static void SetGetGuildRedPacketState(bool state);

    // A test seam for the entry component: replaces what Exit does.
    static void SetFacadeExit(ExitHook hook);
};

} // namespace zq
