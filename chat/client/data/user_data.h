#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/c_user_info.h"
#include "core/common/zq_singleton.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zq::parlo {

// The users the chat has seen, the own id, the host's black list and the
// users whose history the server hid. Under the stores' one lock.
class UserData : public ZqSingleton<UserData> {
    friend class ZqSingleton<UserData>;
    UserData() = default;

public:
    static void AddUserInfo(std::int64_t userId, const CUserInfo& info);
    static void AddUserInfoAndTrigger(std::int64_t userId, const CUserInfo& info);
    static std::optional<CUserInfo> TryGetUserInfo(std::int64_t userId);
    // Applies fn to the stored record, when there is one.
    static bool UpdateUserInfo(std::int64_t userId, const std::function<void(CUserInfo&)>& fn);
    static void AddMuteUserInfo(std::int64_t userId, std::int64_t timeStamp);
    static std::optional<std::int64_t> TryGetUserMuteInfo(std::int64_t userId);
    template <class Set>
    static std::map<std::int64_t, CUserInfo> GetUserInfo(const Set& messages);
    static std::vector<std::int64_t> BlackUser();
    static void SetBlackUser(std::vector<std::int64_t> ids);
    static bool IsBlack(std::int64_t userId);
    static std::int64_t SelfUserId();
    static void SetSelfUserId(std::int64_t id);
    // Users and black list go; the own id and the hide times stay.
    static void Clear();

private:
    std::map<std::int64_t, CUserInfo> userinfos_;
    std::vector<std::int64_t> blackUser_;
    std::map<std::int64_t, std::int64_t> muteUserInfo_;
    std::int64_t selfUserId_ = 0;
};

} // namespace zq::parlo

#include "chat/client/data/chat_data_lock.h"

template <class Set>
std::map<std::int64_t, zq::parlo::CUserInfo> zq::parlo::UserData::GetUserInfo(const Set& messages) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    std::map<std::int64_t, CUserInfo> out;
    for (const auto& m : messages) {
        auto it = s.userinfos_.find(m->sendId);
        if (it != s.userinfos_.end()) out[m->sendId] = it->second;
    }
    return out;
}
