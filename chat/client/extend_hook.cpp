#include "chat/client/extend_hook.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/data/time_event_mgr.h"

#include <mutex>
#include <vector>

namespace zq::parlo {

namespace {
struct Hooks {
    std::mutex mu;
    std::vector<ExtendHook::AvatarClickHook> avatarClick;
    std::vector<ExtendHook::RedDotHook> redDot;
    ExtendHook::GetLangCustomHandle getLangCustom;
    ExtendHook::GetKeyboardHeight getKeyboardHeight;
    ExtendHook::StringHook guildInvite;
    ExtendHook::SendMessageLimit sendMessageLimit;
    ExtendHook::StringHook commonUIEvent;
    ExtendHook::MessagePushHook messagePush;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}
template <class T>
T get(T Hooks::*field) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    return h.*field;
}
template <class T>
void set(T Hooks::*field, T value) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    h.*field = std::move(value);
}
} // namespace

void ExtendHook::RegisterAvatarClickEvent(AvatarClickHook hook) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    if (hook) h.avatarClick.push_back(std::move(hook));
}
void ExtendHook::RegisterRedDotEvent(RedDotHook hook) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    if (hook) h.redDot.push_back(std::move(hook));
}
void ExtendHook::RegisterGetLangCustomHandle(GetLangCustomHandle hook) {
    set(&Hooks::getLangCustom, std::move(hook));
}
void ExtendHook::RegisterGetKeyboardHeight(GetKeyboardHeight hook) {
    set(&Hooks::getKeyboardHeight, std::move(hook));
}
void ExtendHook::RegisterGuildInviteHook(StringHook hook) { set(&Hooks::guildInvite, std::move(hook)); }
void ExtendHook::RegisterSendMessageLimit(SendMessageLimit hook) {
    set(&Hooks::sendMessageLimit, std::move(hook));
}
void ExtendHook::RegisterCommonUIEventHook(StringHook hook) { set(&Hooks::commonUIEvent, std::move(hook)); }
void ExtendHook::RegisterMessagePushHook(MessagePushHook hook) { set(&Hooks::messagePush, std::move(hook)); }
void ExtendHook::ClearMessagePushHook() { set(&Hooks::messagePush, MessagePushHook()); }

void ExtendHook::HandleAvatarClickEvent(std::int64_t userId) {
    for (const auto& f : get(&Hooks::avatarClick)) f(std::to_string(userId));
}
void ExtendHook::HandleRedDotEvent(int red, int blue) {
    for (const auto& f : get(&Hooks::redDot)) f(red, blue);
}
std::optional<std::string> ExtendHook::GetLangCustom(const std::string& key) {
    auto f = get(&Hooks::getLangCustom);
    if (!f) return std::nullopt;
    return f(key);
}
float ExtendHook::ExtendGetKeyboardHeight() {
    auto f = get(&Hooks::getKeyboardHeight);
    return f ? f() : 0.0f;
}
void ExtendHook::HandleCuildInvite(const std::string& guildId) {
    if (auto f = get(&Hooks::guildInvite)) f(guildId);
}
bool ExtendHook::HasRegisterSendMessageLimit() { return static_cast<bool>(get(&Hooks::sendMessageLimit)); }
bool ExtendHook::CheckSendMessageLimit(const std::string& m, MessageType t, ChannelType c) {
    auto f = get(&Hooks::sendMessageLimit);
    return f ? f(m, t, c) : false;
}
void ExtendHook::TriggerCommonUIEventHook(const std::string& param) {
    TimeEventMgr::RegisterTimeEvent(0, [param] {
        if (auto f = get(&Hooks::commonUIEvent)) f(param);
    });
}
void ExtendHook::TriggerMessagePushHook(const CChannelInfo& info) {
    if (!info.lastMessage || info.lastMessage->messageType != MessageType::Text) return;
    std::string text = info.lastMessage->message;
    CommonUIHandle::ApplyDisplayRewrites(text, *info.lastMessage);
    auto f = get(&Hooks::messagePush);
    if (!f) return;
    f(LightWeightMessage{text, info.lastMessageSendName, info.lastMessage->messageType, info.channel.type_});
}
void ExtendHook::Reset() {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    h.avatarClick.clear();
    h.redDot.clear();
    h.getLangCustom = {};
    h.getKeyboardHeight = {};
    h.guildInvite = {};
    h.sendMessageLimit = {};
    h.commonUIEvent = {};
    h.messagePush = {};
}

} // namespace zq::parlo
