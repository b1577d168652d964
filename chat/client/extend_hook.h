#pragma once
#include "chat/client/data/c_channel_info.h"
#include "chat/client/light_weight_message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zq::parlo {

// The host's callbacks: texts, keyboard height, send permission, and what the
// chat tells the host (avatar clicks, invitations, red dots, new messages,
// special rows). The red-dot and push hooks are called on whichever thread
// reports (often the network thread); the host re-posts them.
class ExtendHook {
public:
    enum class UIEventType : std::int32_t { LAND_RESCUE = 1, GUILD_RED_PACKET = 2 };
    using AvatarClickHook = std::function<void(const std::string& userId)>;
    using RedDotHook = std::function<void(int red, int blue)>;
    using GetLangCustomHandle = std::function<std::optional<std::string>(const std::string& key)>;
    using GetKeyboardHeight = std::function<float()>;
    using StringHook = std::function<void(const std::string&)>;
    using SendMessageLimit = std::function<bool(const std::string&, MessageType, ChannelType)>;
    using MessagePushHook = std::function<void(const LightWeightMessage&)>;

    // Chained: each call adds a hook. A hook given an owner lasts as long as
    // the owner does (a script's hook, its Lua state): once the owner is
    // gone, the hook is taken out of the chain at the next report.
    static void RegisterAvatarClickEvent(AvatarClickHook hook);
    static void RegisterAvatarClickEvent(AvatarClickHook hook, std::weak_ptr<const void> owner);
    static void RegisterRedDotEvent(RedDotHook hook);
    static void RegisterRedDotEvent(RedDotHook hook, std::weak_ptr<const void> owner);
    static void RegisterGetLangCustomHandle(GetLangCustomHandle hook);
    static void RegisterGetKeyboardHeight(GetKeyboardHeight hook);
    static void RegisterGuildInviteHook(StringHook hook);
    static void RegisterSendMessageLimit(SendMessageLimit hook);
    static void RegisterCommonUIEventHook(StringHook hook);
    static void RegisterMessagePushHook(MessagePushHook hook);
    static void ClearMessagePushHook();

    static void HandleAvatarClickEvent(std::int64_t userId);
    static void HandleRedDotEvent(int red, int blue);
    static std::optional<std::string> GetLangCustom(const std::string& key);
    static float ExtendGetKeyboardHeight();
    static void HandleCuildInvite(const std::string& guildId);
    static bool HasRegisterSendMessageLimit();
    static bool CheckSendMessageLimit(const std::string& message, MessageType type, ChannelType channel);
    // Posted on the chat's frame timer: the host hears it on the main thread.
    static void TriggerCommonUIEventHook(const std::string& param);
    static void TriggerMessagePushHook(const CChannelInfo& info);
    static void Reset();
};

} // namespace zq::parlo
