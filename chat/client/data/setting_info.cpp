/*
 * Holds the process-wide settings in one mutex-guarded State and derives from them which server
 * address applies. Set and UpdateUserInfo replace whole records, and the getters copy values out
 * under the lock. The mutex is not recursive, so methods that build on other getters call them
 * before locking, and the mute event is sent after unlocking.
 */
#include "chat/client/data/setting_info.h"

#include "chat/client/data/event_manage.h"

#include <array>
#include <mutex>

namespace zq::parlo {

namespace {
struct State {
    std::mutex mu;
    std::int32_t appId = -1;
    std::optional<UserInfo> userInfo;
    std::optional<GameConfigInfo> gameConfigInfo;
    std::optional<DeviceInfo> deviceInfo;
    SettingInfo::Endpoints endpoints;
    std::array<SettingInfo::MuteSetting, 2> mute{};
};
// A function-local static is built on first use, and the language makes that thread-safe, so
// either thread may come first.
State& state() {
    static State s;
    return s;
}
} // namespace

// An empty optional clears the stored record. Endpoints and mute settings are left as they are.
void SettingInfo::Set(std::int32_t appId, std::optional<UserInfo> u, std::optional<GameConfigInfo> g,
                      std::optional<DeviceInfo> d) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.appId = appId;
    s.userInfo = std::move(u);
    s.gameConfigInfo = std::move(g);
    s.deviceInfo = std::move(d);
}

void SettingInfo::UpdateUserInfo(UserInfo u) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.userInfo = std::move(u);
}

std::int32_t SettingInfo::AppId() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    return s.appId;
}

std::optional<UserInfo> SettingInfo::GetUserInfo() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    return s.userInfo;
}

std::optional<GameConfigInfo> SettingInfo::GetGameConfigInfo() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    return s.gameConfigInfo;
}

bool SettingInfo::IsInternal() {
    auto g = GetGameConfigInfo();
    // Without a game config this is false.
    return g && g->internalType == 1;
}

bool SettingInfo::IsRelease() {
    auto id = AppId();
    // These app ids decide alone; for others the config's chatServerType must be 2, and a missing
    // config means not release.
    if (id == 10001 || id == 10004 || id == 10007) return true;
    auto g = GetGameConfigInfo();
    return g && g->chatServerType == 2;
}

std::string SettingInfo::GetSerUrl() {
    // Both flags are read before locking because each getter takes the same mutex; calling them
    // under the lock would deadlock.
    bool release = IsRelease(), internal = IsInternal();
    auto& s = state();
    std::lock_guard lk(s.mu);
    if (release && internal) return s.endpoints.chatSerUrlInternal;
    if (release) return s.endpoints.chatSerUrl;
    if (internal) return s.endpoints.chatSerUrlTestInternal;
    return s.endpoints.chatSerUrlTest;
}

void SettingInfo::SetEndpoints(Endpoints e) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.endpoints = std::move(e);
}

void SettingInfo::SetMuteSettings(bool st, MuteType type, const std::string& tip, std::int64_t muteTime) {
    // Types 1 and 2 map to entries 0 and 1. A type of 0 gives -1 and 3 gives 2, and both are
    // turned away.
    int i = static_cast<int>(type) - 1;
    if (i < 0 || i > 1) return;
    bool changed = false;
    {
        auto& s = state();
        std::lock_guard lk(s.mu);
        MuteSetting next{st, tip, muteTime};
        changed = !(s.mute[i] == next);
        s.mute[i] = next;
    }
    // Sent outside the lock so that a handler can call GetMuteSetting. Storing an equal setting
    // again sends nothing.
    if (changed) EventManage::SendEvent(Events::muteSettingEvent());
}

SettingInfo::MuteSetting SettingInfo::GetMuteSetting(MuteType type) {
    int i = static_cast<int>(type) - 1;
    if (i < 0 || i > 1) return {};
    auto& s = state();
    std::lock_guard lk(s.mu);
    return s.mute[i];
}

bool SettingInfo::HasGetGuildRedPacket() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    return s.userInfo && s.userInfo->extraUserInfo && s.userInfo->extraUserInfo->hasGetGuildRedPacket;
}

void SettingInfo::SetGetGuildRedPacket(bool st) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    // Without a user record or its extra part the flag is dropped, and HasGetGuildRedPacket goes
    // on returning false.
    if (s.userInfo && s.userInfo->extraUserInfo) s.userInfo->extraUserInfo->hasGetGuildRedPacket = st;
}

void SettingInfo::Reset() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.appId = -1;
    s.userInfo.reset();
    s.gameConfigInfo.reset();
    s.deviceInfo.reset();
    s.endpoints = {};
    s.mute = {};
}

} // namespace zq::parlo
