/*
 * Carries each user action to the local stores, to the installed message layer, or to both.
 * Actions fetch the layer through DataWrap, whose shared pointer keeps it alive for the call even
 * if Exit drops it meanwhile. The mutex guards just that pointer and the id counter and is
 * released before a store or the layer is called, so either may call back into this class.
 */
#include "chat/client/data/data_controller.h"

#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/user_data.h"
#include "chat/client/util/c_util.h"

namespace zq::parlo {

std::shared_ptr<DataWrapInterface> DataController::DataWrap() {
    auto& s = Instance();
    std::lock_guard lk(s.mu_);
    return s.dataWrap_;
}

void DataController::Init(std::shared_ptr<DataWrapInterface> dataWrap) {
    {
        auto& s = Instance();
        std::lock_guard lk(s.mu_);
        s.dataWrap_ = dataWrap;
    }
    // Called outside the lock, because a layer that asks for DataWrap during its own Init would
    // otherwise lock the same mutex twice.
    if (dataWrap) dataWrap->Init();
}

void DataController::UpdateUserInfo() {
    if (auto w = DataWrap()) w->SendUserConfig();
    auto host = SettingInfo::GetUserInfo();
    // Without a host record the layer has still been told to send its configuration; only the
    // local copy of the own user stays as it was.
    if (!host) return;
    UserData::UpdateUserInfo(host->userId, [&](CUserInfo& u) {
        u.userName = host->userName;
        u.avatarId = host->headPicUrl;
        // A host record without extra info keeps the frame already stored.
        if (host->extraUserInfo) u.avatarFrame = host->extraUserInfo->headBoxImageId;
    });
}

std::int32_t DataController::SendChatMessage(const ChannelKey& channel, const std::string& message,
                                             MessageType type, std::shared_ptr<const MessageExtra> extra) {
    std::int32_t id = 0;
    {
        auto& s = Instance();
        std::lock_guard lk(s.mu_);
        // Incremented first, so the first id is 1. Exit does not reset the counter, so ids are not
        // reused by a later session of the same process.
        id = ++s.seq_;
    }
    // Stored before the request leaves, so its confirmation always finds it.
    CMessage pending = CMessage::Pending(message, id, CUtil::GetCurrentTimeStrampMs(), channel, type);
    pending.messageExtra = extra;
    pending.sendId = UserData::SelfUserId();
    MessageData::AddQuasiMessageData(channel, pending);
    if (auto w = DataWrap()) w->SendChatMessage(channel, message, id, type, extra);
    // The id is returned even if no layer took the message; it then stays pending and
    // ReSendChatMessage can send it by this id.
    return id;
}

void DataController::ReSendChatMessage(std::int32_t quasiMessageId) {
    // Works on a copy under the same id, so the confirmation finds the original entry. A message
    // already confirmed is no longer pending and is not sent again.
    auto m = MessageData::TryGetQuasiMessageData(quasiMessageId);
    if (!m) return;
    // The mark is cleared first: a refusal of this very send marks it again.
    MessageData::SetReSendQuasiMessageState(quasiMessageId);
    if (auto w = DataWrap())
        w->SendChatMessage(m->channelKey, m->message, quasiMessageId, m->messageType, m->messageExtra);
}

void DataController::PullHistoryMessage(const ChannelKey& channel, bool isGetTop, const MessagePtr& msg) {
    // The store is tried first; the network is asked only when it holds nothing at or beyond msg
    // in the wanted direction, or when msg is null.
    if (MessageData::CheckAndUpdateMessage(channel, isGetTop, msg, false)) return;
    if (auto w = DataWrap()) w->PullHistoryMessage(channel);
}

void DataController::SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark,
                                        bool shouldTrigger) {
    SettingData::SetChannelReadMark(channel, readMark, shouldTrigger);
    if (auto w = DataWrap()) w->SetChannelReadMark(channel, readMark);
}

void DataController::SetChannelReadMarkToServer(const ChannelKey& channel, std::int64_t readMark) {
    if (auto w = DataWrap()) w->SetChannelReadMark(channel, readMark);
}

void DataController::ExitChannel(const ChannelKey& channel) {
    SettingData::DeleteChannel(channel);
    if (auto w = DataWrap()) w->ExitChannel(channel);
}

void DataController::JoinChannel(const ChannelBaseInfo& info) {
    CChannelInfo record(info);
    // The join request goes out only if the store accepted the channel as added.
    if (SettingData::AddChannel(info.channel, record))
        if (auto w = DataWrap()) w->JoinChannel(info.channel);
}

void DataController::UpdateChannelInfo(const ChannelBaseInfo& info) {
    SettingData::UpdateChannelBaseInfo(info);
}

void DataController::ModifyChannelInfo(const ChannelBaseInfo& info) {
    SettingData::UpdateChannelBaseInfo(info);
    if (auto w = DataWrap()) w->ModifyChannelInfo(info);
}

void DataController::ResetLanguageChannel(const ChannelKey& channel) {
    SettingData::ResetLanguageChannel(channel);
    // After the local reset, the channel is joined again on the server under the same key.
    if (auto w = DataWrap()) w->JoinChannel(channel);
}

bool DataController::CheckDataWrapState() {
    auto w = DataWrap();
    return w ? w->CheckState() : false;
}

void DataController::SearchUserInfo(std::int64_t userId) {
    if (auto w = DataWrap()) w->SearchUserInfo(userId);
}

void DataController::Exit() {
    std::shared_ptr<DataWrapInterface> w;
    {
        auto& s = Instance();
        std::lock_guard lk(s.mu_);
        // Taken out under the lock, so of two concurrent calls only one gets the layer and shuts
        // it down.
        w = std::move(s.dataWrap_);
        s.dataWrap_.reset();
    }
    // The layer stops before the stores are emptied, so whatever it still delivers while stopping
    // is cleared as well.
    if (w) w->Exit();
    MessageData::Clear();
    SettingData::Clear();
    UserData::Clear();
}

} // namespace zq::parlo
