/*
 * Carries the host's calls into the chat's static controllers, turning loose arguments such as a
 * type and an id into the ChannelKey they work with. Settings are written to SettingInfo before
 * the controller that works from them is called, and a channel is added before it is made current.
 * The one state kept here is a table of host callbacks by event number, guarded by its own mutex.
 * Callbacks are run from a copy of their chain, with the mutex released.
 */
#include "chat/client/extend_interface.h"

#include "chat/client/c_command.h"
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/user_data.h"
#include "chat/client/resource_manage.h"
#include "chat/client/system_controller.h"
#include "chat/protocol/datawrap/common_handle.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

namespace zq::parlo {

namespace {
// Callback chains by event number, each in the order of registration. mu guards every access to
// map; a number whose last callback is unregistered loses its entry.
struct ExtendEvents {
    std::mutex mu;
    std::map<std::int32_t, std::vector<ExtendInterface::ExtendEvent>> map;
};
// Built on first use, so a callback can be registered even while other static objects are still
// being initialised.
ExtendEvents& extendEvents() {
    static ExtendEvents e;
    return e;
}
} // namespace

void ExtendInterface::Init(std::int32_t appId, std::optional<UserInfo> userInfo,
                           std::optional<GameConfigInfo> gameConfigInfo,
                           std::function<void(bool)> finishCallback, std::optional<DeviceInfo> deviceInfo) {
    // InitSystem is handed nothing but the callback, so the app id, user and configuration must be
    // stored before it starts.
    SettingInfo::Set(appId, std::move(userInfo), std::move(gameConfigInfo), std::move(deviceInfo));
    SystemController::InitSystem(std::move(finishCallback));
}

void ExtendInterface::UpdateUserInfo(const UserInfo& userInfo) {
    // The new record is stored first, because the DataController call takes no argument and has to
    // find it there.
    SettingInfo::UpdateUserInfo(userInfo);
    DataController::UpdateUserInfo();
}

bool ExtendInterface::OpenChat() { return true; }

void ExtendInterface::CloseChat() { EventManage::SendEvent(Events::closeChatEvent()); }

void ExtendInterface::Exit() {
    // The close event, the same one CloseChat sends, goes out once SystemController::Exit has
    // returned.
    SystemController::Exit();
    EventManage::SendEvent(Events::closeChatEvent());
}

std::int32_t ExtendInterface::SendChatMessage(ChannelType channelType, const std::string& channelId,
                                              const std::string& content, MessageType messageType,
                                              std::shared_ptr<const MessageExtra> extra) {
    ChatLog::Debug(std::string("Parlo Send Chat Message: ChannelType= ") + ChannelTypeName(channelType) +
                   " channelId= " + channelId + " content= " + content);
    // The key starts out with the id as text and keeps that form unless the id proves to be the
    // number of a private chat's peer.
    ChannelKey key(channelType, channelId);
    std::int64_t peer = 0;
    // The whole id must be a number that fits 64 bits. "10042" gives peer 10042; "10042x" stops at
    // the x, so p falls short of the end and the text key stays. An empty or overflowing id fails
    // through ec.
    auto [p, ec] = std::from_chars(channelId.data(), channelId.data() + channelId.size(), peer);
    if (channelType == ChannelType::PRIVATE_CHAT && ec == std::errc() &&
        p == channelId.data() + channelId.size() && !channelId.empty()) {
        key = ChannelKey(ChannelType::PRIVATE_CHAT, peer);
        // Adds the peer's channel before sending, so a first message to someone needs no earlier
        // SwitchChannel. Other channel types are sent to without being added here.
        SettingData::AddChannel(key, true);
    }
    // The namespace is spelled out because inside this method the bare name means the method
    // itself and hides the command class.
    parlo::SendChatMessage command(key, content, messageType, std::move(extra));
    command.execute();
    return command.lastQuasiMessageId();
}

void ExtendInterface::SwitchChannel(ChannelType channelType, const std::string& channelId) {
    ChannelKey key(channelType, channelId);
    // Added first, then made current. The id stays text whatever the type; a peer known by number
    // goes through the other overload.
    SettingData::AddChannel(key, true);
    SettingData::SetChannel(key);
}

void ExtendInterface::SwitchChannel(ChannelType channelType, std::int64_t userId) {
    ChannelKey key(channelType, userId);
    SettingData::AddChannel(key, true);
    SettingData::SetChannel(key);
}

bool ExtendInterface::SwitchChannelByChannelType(ChannelType t) {
    // Adds no channel, unlike SwitchChannel: the result tells whether a channel of this type could
    // be made current.
    return SettingData::TrySetChannelByChannelType(t);
}

// Taken by value because a language channel's extraInfo is overwritten here; the caller's record
// stays as it was.
void ExtendInterface::JoinChannel(ChannelBaseInfo info) {
    if (info.channel.type_ == ChannelType::LANGUAGE) {
        NetChannelType t = NetChannelType::ZH_CN;
        if (!SettingInfo::IsInternal()) {
            auto u = SettingInfo::GetUserInfo();
            // With no user record the language falls back to ZH_CN, so there is a channel name in
            // each case.
            t = CommonHandle::SettingLanguageToNetChannelType(u ? u->language : Language::ZH_CN);
        }
        info.channel.extraInfo = NetChannelTypeName(t);
    }
    DataController::JoinChannel(info);
}

void ExtendInterface::UpdateChannelInfo(const ChannelBaseInfo& info) {
    ChatLog::Info(std::string("ChannelType: ") + ChannelTypeName(info.channel.type_) +
                  "; ChannelId: " + info.channel.channelId + "; ChannelName: " + info.channelName +
                  "; icon: " + info.iconPic + "; subIcon: " + info.subIconPic);
    DataController::UpdateChannelInfo(info);
}

void ExtendInterface::ModifyChannelInfo(const ChannelBaseInfo& info) {
    DataController::ModifyChannelInfo(info);
}

void ExtendInterface::ExitChannel(ChannelType channelType, const std::string& channelId) {
    DataController::ExitChannel(ChannelKey(channelType, channelId));
}

void ExtendInterface::ExitChannelByChanelType(ChannelType channelType) {
    // Leaves with the stored key, which may hold more than the type and text id that ExitChannel
    // builds its key from. When no channel of this type is found, nothing happens.
    if (auto c = SettingData::TryGetChannelByChannelType(channelType))
        DataController::ExitChannel(c->channel);
}

void ExtendInterface::SetBlackUserList(std::vector<std::int64_t> list) {
    UserData::SetBlackUser(std::move(list));
}

void ExtendInterface::SetResourceCommandExector(std::shared_ptr<ResourceCommandExector> exector) {
    ResourceManage::SetExector(std::move(exector));
}

void ExtendInterface::SetMuteSetting(bool state, MuteType muteType, const std::string& tipContent) {
    SettingInfo::SetMuteSettings(state, muteType, tipContent, 0);
}

std::optional<LightWeightMessage> ExtendInterface::GetChannelLastMessage(ChannelType channelType) {
    auto c = SettingData::TryGetChannelByChannelType(channelType);
    if (!c || !c->lastMessage || c->lastMessage->messageType != MessageType::Text) return std::nullopt;
    // The rewrites below work on a copy, so the stored message keeps its original text.
    std::string text = c->lastMessage->message;
    CommonUIHandle::ApplyDisplayRewrites(text, *c->lastMessage);
    return LightWeightMessage{text, c->lastMessageSendName, c->lastMessage->messageType, c->channel.type_};
}

void ExtendInterface::TriggerEvent(std::int32_t eventType, const std::string& param) {
    std::vector<ExtendEvent> chain;
    {
        auto& e = extendEvents();
        std::lock_guard lk(e.mu);
        auto it = e.map.find(eventType);
        if (it == e.map.end()) return;
        // Copied under the lock and called after it is released: a callback may then register or
        // unregister without locking the same mutex twice. Such changes count from the next
        // trigger.
        chain = it->second;
    }
    for (const auto& f : chain) f(param);
}

void ExtendInterface::RegisterExtendEvent(std::int32_t eventType, ExtendEvent action) {
    auto& e = extendEvents();
    std::lock_guard lk(e.mu);
    // The test comes before the map lookup, so an empty action leaves no empty chain behind.
    // Duplicates are kept and run once per registration.
    if (action) e.map[eventType].push_back(std::move(action));
}

void ExtendInterface::UnRegisterExtendEvent(std::int32_t eventType, const ExtendEvent& action) {
    auto& e = extendEvents();
    std::lock_guard lk(e.mu);
    auto it = e.map.find(eventType);
    if (it == e.map.end()) return;
    auto& chain = it->second;
    // Takes out one registration per call: with A, B, A registered, removing A leaves B, A.
    if (auto f = std::find(chain.begin(), chain.end(), action); f != chain.end()) chain.erase(f);
    if (chain.empty()) e.map.erase(it);
}

void ExtendInterface::ClearExtendEvents() {
    auto& e = extendEvents();
    std::lock_guard lk(e.mu);
    e.map.clear();
}

void ExtendInterface::SetGetGuildRedPacketState(bool state) { SettingInfo::SetGetGuildRedPacket(state); }

} // namespace zq::parlo
