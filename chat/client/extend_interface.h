/*
 * Declares the static entry points through which the host starts, feeds and stops the chat, and a
 * small event channel between the two. No object is needed, since the calls are forwarded to
 * controllers that hold the state. Init supplies the settings the rest works from.
 */
#pragma once
#include "chat/client/data/channel_base_info.h"
#include "chat/client/data/host_records.h"
#include "chat/client/data/message_extra.h"
#include "chat/client/light_weight_message.h"
#include "chat/client/resource_command_exector.h"
#include "platform/base/delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq::parlo {

// The chat library's face towards its host: every host operation enters here.
class ExtendInterface {
public:
    // Event numbers with a name. Registration and triggering take a plain integer, so other
    // numbers work as well.
    enum class ExtendEventType : std::int32_t { GET_REWARD_RETURN = 1, GET_GUILD_RED_PACKET = 2 };
    // Comparable, so that what was registered can be removed again.
    using ExtendEvent = Delegate<void(const std::string&)>;

    // finishCallback is passed on to the system start and is how the host learns the outcome.
    static void Init(std::int32_t appId, std::optional<UserInfo> userInfo,
                     std::optional<GameConfigInfo> gameConfigInfo, std::function<void(bool)> finishCallback,
                     std::optional<DeviceInfo> deviceInfo = std::nullopt);
    static void UpdateUserInfo(const UserInfo& userInfo);
    static bool OpenChat();
    static void CloseChat();
    static void Exit();
    // Returns the message's pending id.
    static std::int32_t SendChatMessage(ChannelType channelType, const std::string& channelId,
                                        const std::string& content, MessageType messageType,
                                        std::shared_ptr<const MessageExtra> messageExtra);
    static void SwitchChannel(ChannelType channelType, const std::string& channelId);
    // For a channel identified by a user's number, such as a private chat; the overload above
    // keeps the id as text.
    static void SwitchChannel(ChannelType channelType, std::int64_t userId);
    static bool SwitchChannelByChannelType(ChannelType channelType);
    // For a LANGUAGE channel the extraInfo given is replaced by one derived from the settings.
    static void JoinChannel(ChannelBaseInfo info);
    static void UpdateChannelInfo(const ChannelBaseInfo& info);
    static void ModifyChannelInfo(const ChannelBaseInfo& info);
    static void ExitChannel(ChannelType channelType, const std::string& channelId);
    static void ExitChannelByChanelType(ChannelType channelType);
    static void SetBlackUserList(std::vector<std::int64_t> blackUserList);
    // Installs the host's resource loader (null: nothing changes).
    static void SetResourceCommandExector(std::shared_ptr<ResourceCommandExector> exector);
    static void SetMuteSetting(bool state, MuteType muteType, const std::string& tipContent);
    // Empty when there is no such channel, it has no message yet, or its newest message is not
    // Text. An older text is not searched for.
    static std::optional<LightWeightMessage> GetChannelLastMessage(ChannelType channelType);
    // Runs the callbacks in order of registration on the calling thread, before returning. An
    // event without callbacks is ignored.
    static void TriggerEvent(std::int32_t eventType, const std::string& param);
    // An empty action is ignored; the same action registered twice is called twice.
    static void RegisterExtendEvent(std::int32_t eventType, ExtendEvent action);
    // Removes the first registration equal to action; an emptied chain goes.
    static void UnRegisterExtendEvent(std::int32_t eventType, const ExtendEvent& action);
    // Drops the callbacks of all event numbers, whoever registered them.
    static void ClearExtendEvents();
    static void SetGetGuildRedPacketState(bool state);
};

} // namespace zq::parlo
