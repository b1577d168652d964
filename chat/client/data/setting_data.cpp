/*
 * Keeps the channel list and the selection in step with logins, pushes and deletions, and
 * announces the changes through EventManage. The static methods call each other with the stores'
 * lock already held, so that lock has to be re-entrant. Event handlers run inside these calls and
 * may change the list, which is why keys and rows are copied before an event goes out and pointers
 * from find are not kept across one. Until the first UpdateChannelMessageInfos has finished, its
 * updates stay silent; it then sends the whole list in one InitChannelEvent, and later calls
 * announce channel by channel.
 */
#include "chat/client/data/setting_data.h"

#include "chat/client/data/chat_data_lock.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/user_data.h"

#include <algorithm>

namespace zq::parlo {

// For these types a new channel takes the place of the old one: AddChannel with a record drops the
// earlier world or guild channel, and UpdateChannelMessageInfos moves the selection to an updated
// channel of the selected type.
bool IsMutexChannelType(ChannelType t) {
    return t == ChannelType::LANGUAGE || t == ChannelType::WORLD || t == ChannelType::GUILD;
}

// The pointer goes into the vector, so it holds only until a row is added or erased. The caller
// must hold the lock.
CChannelInfo* SettingData::find(const ChannelKey& k) {
    for (auto& [key, info] : channelInfos_)
        if (key == k) return &info;
    return nullptr;
}

// The event gets its own copy before it is sent, so info may refer to a row of the list even if a
// handler then changes that list.
void SettingData::sendUpdate(const CChannelInfo& info, bool moveUp) {
    UpdateChannelEvent e;
    e.channel = info.channel;
    e.channelInfo = CChannelInfo::CopyOf(info);
    e.shouldMoveUp = moveUp;
    EventManage::SendEvent(e);
}

void SettingData::SetChannel(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // Selecting the same channel again sends no event and does not reach MessageData.
    if (channel == s.selectChannel_) return;
    // The new selection is stored before the event goes out, so handlers and HandleSwitchChannel
    // already see it through SelectChannel.
    s.selectChannel_ = channel;
    SwitchChannelEvent e;
    e.channel = channel;
    EventManage::SendEvent(e);
    MessageData::HandleSwitchChannel();
}

// Selects the earliest added channel of the type and returns false if there is none. The result is
// also true when that channel was selected already.
bool SettingData::TrySetChannelByChannelType(ChannelType type) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    for (const auto& [key, info] : s.channelInfos_)
        if (key.type_ == type) {
            // The key is copied because the loop's reference points into the list, which handlers
            // of the switch event may change.
            ChannelKey k = key;
            SetChannel(k);
            return true;
        }
    return false;
}

// A world channel becomes the default. The selection follows silently while it still equals the
// old default: at start both are the bare WORLD key, so adding world "1" moves both. Once a guild
// is selected, only the default moves.
void SettingData::TryInitDefaultChannel(const ChannelKey& channel) {
    if (channel.type_ != ChannelType::WORLD) return;
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // This comparison needs the old default, so it must come before the assignment below.
    if (s.selectChannel_ == s.defaultChannel_) s.selectChannel_ = channel;
    s.defaultChannel_ = channel;
}

ChannelKey SettingData::SelectChannel() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().selectChannel_;
}

ChannelKey SettingData::DefaultChannel() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().defaultChannel_;
}

void SettingData::AddChannels(const std::vector<std::pair<ChannelKey, CChannelInfo>>& channels) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    for (const auto& [key, info] : channels) {
        // A key that is already listed keeps its record, so of two equal keys in the input the
        // first one wins.
        if (s.find(key)) continue;
        s.channelInfos_.emplace_back(key, info);
        TryInitDefaultChannel(key);
    }
}

// Creates an empty record for an unknown channel. An existing one is left alone and sends no
// event, even with shouldTrigger set.
void SettingData::AddChannel(const ChannelKey& channel, bool shouldTrigger) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    if (s.find(channel)) return;
    s.channelInfos_.emplace_back(channel, CChannelInfo(channel));
    if (shouldTrigger) s.sendUpdate(s.channelInfos_.back().second, true);
}

bool SettingData::AddChannel(const ChannelKey& channel, const CChannelInfo& info) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // A language channel is not stored here; the result only tells whether none is listed yet.
    if (channel.type_ == ChannelType::LANGUAGE) return !IsLanguageChannelExist();
    if (s.find(channel)) return false;
    // The old world or guild channel goes first, together with its messages. If the selection was
    // of that type it moves to the new key without a SwitchChannelEvent: with guild "g" selected,
    // adding "g2" leaves "g2" selected.
    if (IsMutexChannelType(channel.type_) && DeleteChannelByType(channel.type_)) {
        if (s.selectChannel_.type_ == channel.type_) s.selectChannel_ = channel;
    }
    TryInitDefaultChannel(channel);
    s.channelInfos_.emplace_back(channel, info);
    return true;
}

bool SettingData::IsLanguageChannelExist() {
    ChatDataGuard g(ChatDataLock::Mutex());
    for (const auto& [key, info] : Instance().channelInfos_)
        if (key.type_ == ChannelType::LANGUAGE) return true;
    return false;
}

// Removes the earliest added channel of the type, its messages first and its record last. It
// returns true only if this call erased the record itself.
bool SettingData::DeleteChannelByType(ChannelType type) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& v = Instance().channelInfos_;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first.type_ == type; });
    if (it == v.end()) return false;
    // The key is copied because the iterator may no longer be valid after the message removal.
    ChannelKey key = it->first;
    MessageData::RemoveChannelMessageData(key);
    // The removal above may have sent events whose handlers changed the list.
    auto again = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == key; });
    if (again == v.end()) return false;
    v.erase(again);
    return true;
}

// The record is gone before DeleteChannelEvent is sent, and the fallback to the default channel
// comes last, so listeners hear of the deletion before the switch.
void SettingData::DeleteChannel(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto& v = s.channelInfos_;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == channel; });
    if (it == v.end()) return;
    v.erase(it);
    DeleteChannelEvent e;
    e.channel = channel;
    EventManage::SendEvent(e);
    if (s.selectChannel_ == channel) SetChannel(ChannelKey(s.defaultChannel_));
}

// Drops the first listed language channel and its messages. The argument serves only as a check of
// the type; its key is not added.
void SettingData::ResetLanguageChannel(const ChannelKey& newChannel) {
    if (newChannel.type_ != ChannelType::LANGUAGE) return;
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& v = Instance().channelInfos_;
    auto it = std::find_if(v.begin(), v.end(),
                           [&](const auto& p) { return p.first.type_ == ChannelType::LANGUAGE; });
    if (it == v.end()) return;
    ChannelKey key = it->first;
    v.erase(it);
    MessageData::RemoveChannelMessageData(key);
}

void SettingData::UpdateChannelBaseInfo(const ChannelBaseInfo& info) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto* r = s.find(info.channel);
    if (!r) return;
    // An empty string means "not changed", so this call cannot blank a field.
    if (!info.channelName.empty()) r->channelName = info.channelName;
    if (!info.iconPic.empty()) r->iconPic = info.iconPic;
    if (!info.subIconPic.empty()) r->subIconPic = info.subIconPic;
    if (!info.subIconColor.empty()) r->subIconColor = info.subIconColor;
    s.sendUpdate(*r, false);
}

void SettingData::UpdateChannelMessageInfos(const std::vector<UpdateChannelMessageInfo>& updates) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    for (const auto& u : updates) {
        auto* r = s.find(u.channel);
        if (!r) continue;
        r->msgIds = u.msgIds;
        // The ids and the mark are stored before the hasInit_ check, so the first batch fills the
        // records and leaves the announcing to the end.
        r->readMark = u.readMark;
        if (!s.hasInit_) continue;
        // A channel of the selected exclusive type becomes the selection and counts as read up to
        // its highest id. With msgIds {3, 7, 9} the mark becomes 9; with no ids it becomes 0.
        if (IsMutexChannelType(u.channel.type_) && u.channel.type_ == s.selectChannel_.type_) {
            s.selectChannel_ = u.channel;
            r->readMark = r->msgIds.empty() ? 0 : *r->msgIds.rbegin();
            DataController::SetChannelReadMarkToServer(s.selectChannel_, r->readMark);
            // The call above leaves this class, so the row is looked up again in case the list has
            // changed and the old pointer dangles.
            r = s.find(u.channel);
            if (!r) continue;
        }
        AddNewChannelEvent e;
        e.newChannelKey = u.channel;
        e.channelInfo = CChannelInfo::CopyOf(*r);
        EventManage::SendEvent(e);
    }
    if (!s.hasInit_) {
        InitChannelEvent e;
        for (const auto& [key, info] : s.channelInfos_)
            e.channelInfos.emplace(key, CChannelInfo::CopyOf(info));
        // The flag is set before sending, so a handler that asks HasInit gets true and a nested
        // update does not send the initial list again.
        s.hasInit_ = true;
        EventManage::SendEvent(e);
    }
}

void SettingData::UpdateChannelLastMessage(const ChannelKey& channel, const MessagePtr& message,
                                           bool shouldTrigger) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto* r = s.find(channel);
    if (!r || !message) return;
    // The record keeps its own clone, so later changes to the caller's message object do not show
    // up here.
    r->lastMessage = CloneMessage(*message);
    if (auto u = UserData::TryGetUserInfo(message->sendId)) r->lastMessageSendName = u->userName;
    if (shouldTrigger) s.sendUpdate(*r, true);
}

void SettingData::UpdateChannelInfo(const ChannelKey& channel, std::int64_t messageId) {
    ChatDataGuard g(ChatDataLock::Mutex());
    // msgIds is a set, so a repeated id changes nothing. No event is sent.
    if (auto* r = Instance().find(channel)) r->msgIds.insert(messageId);
}

void SettingData::SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark, bool shouldTrigger) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto* r = s.find(channel);
    if (!r) return;
    r->readMark = readMark;
    if (shouldTrigger) s.sendUpdate(*r, false);
}

// The message must not be null, as its id is read directly. The first two steps are silent and
// only the last one announces, so a push raises one UpdateChannelEvent even when it creates the
// channel.
void SettingData::UpdateChannelWithNewMessagePush(const ChannelKey& channel, const MessagePtr& message) {
    ChatDataGuard g(ChatDataLock::Mutex());
    AddChannel(channel, false);
    UpdateChannelInfo(channel, message->messageId);
    UpdateChannelLastMessage(channel, message, true);
}

void SettingData::UpdateChannelWithUserInfoUpdate(std::int64_t userId) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // The matching rows are copied first, because a handler that changes the list during the
    // sending would break a loop over it.
    std::vector<CChannelInfo> rows;
    for (const auto& [key, info] : s.channelInfos_)
        if (key.type_ == ChannelType::PRIVATE_CHAT && key.userId == userId) rows.push_back(info);
    for (const auto& r : rows) s.sendUpdate(r, false);
}

void SettingData::Clear() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    s.defaultChannel_ = ChannelKey(ChannelType::WORLD);
    s.selectChannel_ = ChannelKey(ChannelType::WORLD);
    s.channelInfos_.clear();
    // With the flag down, the next UpdateChannelMessageInfos sends the full InitChannelEvent
    // again.
    s.hasInit_ = false;
}

std::optional<CChannelInfo> SettingData::TryGetChannelInfo(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    if (auto* r = Instance().find(channel)) return CChannelInfo::CopyOf(*r);
    return std::nullopt;
}

std::optional<CChannelInfo> SettingData::TryGetChannelByChannelType(ChannelType type) {
    ChatDataGuard g(ChatDataLock::Mutex());
    const auto& v = Instance().channelInfos_;
    // Walks from the back, so of several private chats the one added last is returned, while
    // TrySetChannelByChannelType picks the first.
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->first.type_ == type) return it->second;
    return std::nullopt;
}

std::set<std::int64_t> SettingData::GetChannelMsgIds(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    if (auto* r = Instance().find(channel)) return r->msgIds;
    // An unknown channel looks the same as a known one without ids.
    return {};
}

std::vector<std::pair<ChannelKey, CChannelInfo>> SettingData::GetTotalChannelInfos() {
    ChatDataGuard g(ChatDataLock::Mutex());
    std::vector<std::pair<ChannelKey, CChannelInfo>> out;
    for (const auto& [k, v] : Instance().channelInfos_) out.emplace_back(k, CChannelInfo::CopyOf(v));
    return out;
}

bool SettingData::HasInit() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().hasInit_;
}

} // namespace zq::parlo
