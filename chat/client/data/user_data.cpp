/*
 * Implements the user store as static calls on one shared instance. Each call takes the chat data
 * lock for its whole body, and readers get copies rather than references, so results stay valid
 * after the lock is released but do not follow later changes.
 */
#include "chat/client/data/user_data.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/setting_data.h"

#include <algorithm>

namespace zq::parlo {

// An existing record for the same id is replaced as a whole; no fields are merged.
void UserData::AddUserInfo(std::int64_t userId, const CUserInfo& info) {
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().userinfos_[userId] = info;
}

void UserData::AddUserInfoAndTrigger(std::int64_t userId, const CUserInfo& info) {
    ChatDataGuard g(ChatDataLock::Mutex());
    ChatLog::Debug("search user info: " + std::to_string(userId));
    Instance().userinfos_[userId] = info;
    // Only the id is passed on, so the record has to be stored first for a lookup during this call
    // to find the new data. The lock is still held here, which keeps other threads from changing
    // the record in between.
    SettingData::UpdateChannelWithUserInfoUpdate(userId);
}

std::optional<CUserInfo> UserData::TryGetUserInfo(std::int64_t userId) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.userinfos_.find(userId);
    if (it == s.userinfos_.end()) return std::nullopt;
    return it->second;
}

// fn edits the stored record in place with the lock held, so it should be short and must not keep
// the reference. Returns false, without calling fn, when the id is unknown; no record is created.
bool UserData::UpdateUserInfo(std::int64_t userId, const std::function<void(CUserInfo&)>& fn) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.userinfos_.find(userId);
    if (it == s.userinfos_.end()) return false;
    fn(it->second);
    return true;
}

void UserData::AddMuteUserInfo(std::int64_t userId, std::int64_t timeStamp) {
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().muteUserInfo_[userId] = timeStamp;
}

// An empty result means no time was ever recorded for the user, which differs from a stored time
// of 0.
std::optional<std::int64_t> UserData::TryGetUserMuteInfo(std::int64_t userId) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.muteUserInfo_.find(userId);
    if (it == s.muteUserInfo_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::int64_t> UserData::BlackUser() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().blackUser_;
}

// Replaces the whole list; ids from the previous one do not carry over.
void UserData::SetBlackUser(std::vector<std::int64_t> ids) {
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().blackUser_ = std::move(ids);
}

bool UserData::IsBlack(std::int64_t userId) {
    ChatDataGuard g(ChatDataLock::Mutex());
    const auto& b = Instance().blackUser_;
    // A linear scan, so the cost grows with the list, and duplicate ids do no harm.
    return std::find(b.begin(), b.end(), userId) != b.end();
}

std::int64_t UserData::SelfUserId() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().selfUserId_;
}

void UserData::SetSelfUserId(std::int64_t id) {
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().selfUserId_ = id;
}

void UserData::Clear() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    s.userinfos_.clear();
    s.blackUser_.clear();
}

} // namespace zq::parlo
