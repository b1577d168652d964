/*
 * Holds the callbacks through which the host extends the chat, in one table behind one mutex.
 * Avatar click and red dot keep chains in which every live hook runs; the other hooks have a
 * single slot where the latest registration wins. Callers copy hooks out under the lock and call
 * them after releasing it, so a hook may register, clear or trigger others without deadlock.
 * Common UI events alone are deferred, through TimeEventMgr.
 */
#include "chat/client/extend_hook.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/data/time_event_mgr.h"

#include <mutex>
#include <vector>

namespace zq::parlo {

namespace {
// A chained hook and, when it has one, the owner it lasts with.
template <class Hook>
struct Chained {
    Hook hook;
    std::weak_ptr<const void> owner;
    // Needed because an empty weak_ptr also reports expired: without the flag, hooks registered
    // with no owner would be dropped at once.
    bool owned = false;
    bool gone() const { return owned && owner.expired(); }
};
template <class Hook>
using Chain = std::vector<Chained<Hook>>;

struct Hooks {
    std::mutex mu;
    Chain<ExtendHook::AvatarClickHook> avatarClick;
    Chain<ExtendHook::RedDotHook> redDot;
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
// Returns a copy, so a hook replaced by another thread during a call stays valid until that call
// ends.
template <class T>
T get(T Hooks::*field) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    return h.*field;
}
// Storing an empty hook clears the slot, and the callers then take their no-hook path.
template <class T>
void set(T Hooks::*field, T value) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    h.*field = std::move(value);
}
template <class Hook>
void append(Chain<Hook> Hooks::*field, Hook hook, std::weak_ptr<const void> owner, bool owned) {
    // Empty hooks never enter a chain, so the loops over live hooks can call each one unchecked.
    if (!hook) return;
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    (h.*field).push_back({std::move(hook), std::move(owner), owned});
}
// The live hooks of a chain, in order; the ones whose owner is gone leave it.
template <class Hook>
std::vector<Hook> live(Chain<Hook> Hooks::*field) {
    auto& h = hooks();
    std::lock_guard lk(h.mu);
    auto& chain = h.*field;
    // Expired entries are removed only here, when the chain is next triggered; until then they
    // stay in the vector but are not called.
    std::erase_if(chain, [](const Chained<Hook>& c) { return c.gone(); });
    std::vector<Hook> out;
    out.reserve(chain.size());
    for (const auto& c : chain) out.push_back(c.hook);
    return out;
}
} // namespace

void ExtendHook::RegisterAvatarClickEvent(AvatarClickHook hook) {
    append(&Hooks::avatarClick, std::move(hook), {}, false);
}
// The chain holds the owner weakly and does not extend its life. Once the owner is destroyed, the
// hook drops out at the next click.
void ExtendHook::RegisterAvatarClickEvent(AvatarClickHook hook, std::weak_ptr<const void> owner) {
    append(&Hooks::avatarClick, std::move(hook), std::move(owner), true);
}
void ExtendHook::RegisterRedDotEvent(RedDotHook hook) { append(&Hooks::redDot, std::move(hook), {}, false); }
void ExtendHook::RegisterRedDotEvent(RedDotHook hook, std::weak_ptr<const void> owner) {
    append(&Hooks::redDot, std::move(hook), std::move(owner), true);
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
    // The id is handed over as decimal text: 42 arrives as "42". Hooks run in the order they were
    // registered, on the calling thread.
    for (const auto& f : live(&Hooks::avatarClick)) f(std::to_string(userId));
}
void ExtendHook::HandleRedDotEvent(int red, int blue) {
    for (const auto& f : live(&Hooks::redDot)) f(red, blue);
}
// Having no hook gives an empty optional, which callers can tell apart from a hook that returned
// an empty string.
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
// With no hook registered the answer is false; HasRegisterSendMessageLimit tells that case from a
// hook that answered false.
bool ExtendHook::CheckSendMessageLimit(const std::string& m, MessageType t, ChannelType c) {
    auto f = get(&Hooks::sendMessageLimit);
    return f ? f(m, t, c) : false;
}
void ExtendHook::TriggerCommonUIEventHook(const std::string& param) {
    // Delay 0 moves the call to a later timer tick. param is captured by value to outlive this
    // call, and the hook is looked up only when the event runs, so one registered in the meantime
    // still receives it.
    TimeEventMgr::RegisterTimeEvent(0, [param] {
        if (auto f = get(&Hooks::commonUIEvent)) f(param);
    });
}
void ExtendHook::TriggerMessagePushHook(const CChannelInfo& info) {
    // Pushes only text messages; a channel with no last message is skipped too, and this test must
    // come before the pointer is used below.
    if (!info.lastMessage || info.lastMessage->messageType != MessageType::Text) return;
    // The display rewrites work on this copy, and the hook gets the rewritten text.
    std::string text = info.lastMessage->message;
    CommonUIHandle::ApplyDisplayRewrites(text, *info.lastMessage);
    auto f = get(&Hooks::messagePush);
    if (!f) return;
    f(LightWeightMessage{text, info.lastMessageSendName, info.lastMessage->messageType, info.channel.type_});
}
void ExtendHook::Reset() {
    auto& h = hooks();
    // Clears the fields directly under one lock, so no other thread sees a half-reset table.
    // Calling set() here would lock the same non-recursive mutex twice. UI events still queued in
    // the timer find no hook afterwards and do nothing.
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
