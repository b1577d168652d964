/*
 * Passes the host game's calls on to the chat library and adapts arguments and callbacks where the
 * two sides differ. Init starts the library, then plugs in the keyboard height, the resource
 * loader and the language lookup. Red-dot and message-push callbacks take a longer path: the
 * library's hook copies the values into a bus event, and the game's action runs when the bus
 * handles it. Exit can be diverted through a hook kept in a singleton, the only state held here.
 */
#include "chat/client/parlo_ctrl.h"

#include "chat/client/extend_hook.h"
#include "chat/client/extend_interface.h"
#include "chat/client/resource_exector.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/user_data.h"
#include "core/common/zq_singleton.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "core/util/zq_util.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace zq {

namespace {
// ZqSingleton is selected by type, so a struct of its own gives the hook a slot that no other user
// of the same delegate type shares.
struct FacadeExit {
    ParloCtrl::ExitHook hook;
};
ParloCtrl::ExitHook& facadeExit() { return ZqSingleton<FacadeExit>::Instance().hook; }
} // namespace

// A non-empty ZQ_CHAT_SERVER has to be applied before the library starts, so that the start
// already sees it. One URL fills all four endpoints, so whichever is picked leads to the same
// service. An empty variable counts as unset.
void ParloCtrl::Init(std::int32_t appId, const parlo::UserInfo& userInfo,
                     std::optional<parlo::GameConfigInfo> gameConfig,
                     std::function<void(bool)> finishCallback) {
    // The run command names a local chat service; otherwise the configured endpoints stand.
    if (const char* url = std::getenv("ZQ_CHAT_SERVER"); url && *url)
        parlo::SettingInfo::SetEndpoints({url, url, url, url});
    parlo::ExtendInterface::Init(appId, userInfo, std::move(gameConfig), std::move(finishCallback),
                                 std::nullopt);
    parlo::ExtendHook::RegisterGetKeyboardHeight([] { return ZqUtil::GetAndroidOrIOSKeyboardHeight(false); });
    // The resource map is loaded before the loader is handed to the library, so requests made
    // through it find the map in place.
    parlo::ResourceExector::Instance().InitConfig();
    parlo::ExtendInterface::SetResourceCommandExector(parlo::ResourceExector::Shared());
    parlo::ExtendHook::RegisterGetLangCustomHandle([](const std::string& key) -> std::optional<std::string> {
        return ZqLanguage::GetLangCustom(key, false);
    });
}

bool ParloCtrl::OpenChat() { return parlo::ExtendInterface::OpenChat(); }
void ParloCtrl::CloseChat() { parlo::ExtendInterface::CloseChat(); }
void ParloCtrl::UpdateUserInfo(const parlo::UserInfo& u) { parlo::ExtendInterface::UpdateUserInfo(u); }

std::int32_t ParloCtrl::SendChatMessage(parlo::ChannelType channelType, const std::string& channelId,
                                        const std::string& content, parlo::MessageType messageType,
                                        std::optional<parlo::MessageExtra> extra) {
    // The library takes the extra as a shared pointer to const, and a message without one is sent
    // with a null pointer.
    std::shared_ptr<const parlo::MessageExtra> e;
    if (extra) e = std::make_shared<parlo::MessageExtra>(std::move(*extra));
    return parlo::ExtendInterface::SendChatMessage(channelType, channelId, content, messageType, e);
}

void ParloCtrl::JoinChannel(const parlo::ChannelBaseInfo& info) { parlo::ExtendInterface::JoinChannel(info); }
void ParloCtrl::UpdateChannelInfo(const parlo::ChannelBaseInfo& info) {
    parlo::ExtendInterface::UpdateChannelInfo(info);
}
void ParloCtrl::ExitChannel(parlo::ChannelType t, const std::string& id) {
    parlo::ExtendInterface::ExitChannel(t, id);
}
void ParloCtrl::ExitChannelByChanelType(parlo::ChannelType t) {
    parlo::ExtendInterface::ExitChannelByChanelType(t);
}

void ParloCtrl::Exit() {
    // A hook replaces the library's exit instead of running before it, so the chat is closed only
    // if the hook sees to that.
    if (auto& h = facadeExit()) {
        h();
        return;
    }
    parlo::ExtendInterface::Exit();
}

// Setting an empty hook brings back the normal exit.
void ParloCtrl::SetFacadeExit(ExitHook hook) { facadeExit() = std::move(hook); }

void ParloCtrl::SwitchChannel(parlo::ChannelType t, std::int64_t userId) {
    parlo::ExtendInterface::SwitchChannel(t, userId);
}
bool ParloCtrl::SwitchChannelByChannelType(parlo::ChannelType t) {
    return parlo::ExtendInterface::SwitchChannelByChannelType(t);
}

void ParloCtrl::SetBlackList(const std::vector<std::string>& blackList) {
    // The ids are gathered in full before the library is called, so an exception halfway through
    // leaves nothing half applied.
    std::vector<std::int64_t> ids;
    for (const auto& s : blackList) {
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it cannot use: "12x" yields 12 with p at the
        // "x", so only the comparison with the end rejects it. A number too large for 64 bits sets
        // ec. "-5" passes, while "+5" and " 5" do not.
        if (s.empty() || ec != std::errc() || p != s.data() + s.size())
            throw std::invalid_argument("black list entry is not a user id: \"" + s + "\"");
        ids.push_back(v);
    }
    parlo::ExtendInterface::SetBlackUserList(std::move(ids));
}

void ParloCtrl::SetMuteSetting(bool state, parlo::MuteType t, const std::string& tip) {
    parlo::ExtendInterface::SetMuteSetting(state, t, tip);
}

void ParloCtrl::RegisterAvatarClickEvent(std::function<void(const std::string&)> hook,
                                         std::optional<std::weak_ptr<const void>> owner) {
    // No owner and an expired owner are different cases: without one the hook is registered with
    // no tie to any lifetime.
    if (owner) parlo::ExtendHook::RegisterAvatarClickEvent(std::move(hook), std::move(*owner));
    else parlo::ExtendHook::RegisterAvatarClickEvent(std::move(hook));
}

void ParloCtrl::RegisterSendMessageLimit(
    std::function<bool(const std::string&, parlo::MessageType, parlo::ChannelType)> h) {
    parlo::ExtendHook::RegisterSendMessageLimit(std::move(h));
}

void ParloCtrl::RegisterRedDotEvent(RedDotAction action, std::optional<std::weak_ptr<const void>> owner) {
    // An empty action is ignored here and leaves earlier hooks alone, whereas
    // RegisterMessagePushEvent takes it as a request to clear.
    if (!action) return;
    auto repost = [action, owner](int red, int blue) {
        ZqEventMgr::Instance().SendTimerHandlerEvent(ZqEventType::UPDATE_CHAT_RED_DOT,
                                                     EventNoneHandler::from([action, owner, red, blue] {
                                                         // Checked on delivery, not when queued, because the
                                                         // owner can go in between. If a 1/0 report is queued
                                                         // and the script's state then closes, the event
                                                         // still runs but the action is skipped.
                                                         if (!owner || !owner->expired()) action(red, blue);
                                                     }),
                                                     0, 1);
    };
    // The owner is passed on to the chain as well: that covers reports made after it has gone,
    // while the check above covers those already queued.
    if (owner) parlo::ExtendHook::RegisterRedDotEvent(std::move(repost), *owner);
    else parlo::ExtendHook::RegisterRedDotEvent(std::move(repost));
}

void ParloCtrl::RegisterGuildInviteHook(std::function<void(const std::string&)> hook) {
    parlo::ExtendHook::RegisterGuildInviteHook(std::move(hook));
}

void ParloCtrl::RegisterCommonUIEventHook(std::function<void(const std::string&)> hook) {
    parlo::ExtendHook::RegisterCommonUIEventHook(std::move(hook));
}

std::optional<parlo::LightWeightMessage> ParloCtrl::GetChannelLastMessage(parlo::ChannelType t) {
    return parlo::ExtendInterface::GetChannelLastMessage(t);
}

void ParloCtrl::RegisterMessagePushEvent(PushAction action) {
    if (!action) {
        parlo::ExtendHook::ClearMessagePushHook();
        return;
    }
    // The message is captured by value, since the queued event runs after the call that supplied
    // the reference has returned.
    parlo::ExtendHook::RegisterMessagePushHook([action](const parlo::LightWeightMessage& m) {
        ZqEventMgr::Instance().SendTimerHandlerEvent(
            ZqEventType::CHAT_MESSAGE_PUSH, EventNoneHandler::from([action, m] { action(m); }), 0, 1);
    });
}

void ParloCtrl::ClearMessagePushEvent() { parlo::ExtendHook::ClearMessagePushHook(); }
void ParloCtrl::SendGameEvent(std::int32_t type, const std::string& param) {
    parlo::ExtendInterface::TriggerEvent(type, param);
}
void ParloCtrl::SetGetGuildRedPacketState(bool state) {
    parlo::ExtendInterface::SetGetGuildRedPacketState(state);
}

} // namespace zq
