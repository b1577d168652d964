#pragma once
#include "chat/client/data/host_records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zq::parlo {

// The chat library's settings: the host's records, the service endpoints and
// the mute settings the chat window shows. Read from the network thread too,
// so every access is locked and reads return copies.
class SettingInfo {
public:
    struct MuteSetting {
        bool state = false;
        std::string tipContent;
        std::int64_t muteTime = 0; // 100-ns ticks; 0: no time shown
        bool operator==(const MuteSetting&) const = default;
    };
    struct Endpoints {
        std::string chatSerUrlTest = "wss://chat-test.overseas.invalid/ws";
        std::string chatSerUrl = "wss://chat.overseas.invalid/ws";
        std::string chatSerUrlTestInternal = "wss://chat-test.mainland.invalid/ws";
        std::string chatSerUrlInternal = "wss://chat.mainland.invalid/ws";
    };

    static void Set(std::int32_t appId, std::optional<UserInfo> userInfo,
                    std::optional<GameConfigInfo> gameConfig, std::optional<DeviceInfo> deviceInfo);
    static void UpdateUserInfo(UserInfo userInfo);
    static std::int32_t AppId();
    static std::optional<UserInfo> GetUserInfo();
    static std::optional<GameConfigInfo> GetGameConfigInfo();
    static bool IsInternal();
    static bool IsRelease();
    static std::string GetSerUrl();
    // Endpoints are configuration; the defaults name no real service.
    static void SetEndpoints(Endpoints e);

    // Announces MuteSettingChangeEvent when the entry changed; other types are ignored.
    static void SetMuteSettings(bool state, MuteType type, const std::string& tipContent,
                                std::int64_t muteTime);
    static MuteSetting GetMuteSetting(MuteType type);
    static bool HasGetGuildRedPacket();
    static void SetGetGuildRedPacket(bool state);

    // Back to the state at start (tests, a second host in one process).
    static void Reset();
};

} // namespace zq::parlo
