#pragma once
#include "chat/client/data/chat_types.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zq {
class Transform;
}

namespace zq::parlo {

// The host-supplied records the chat settings hold (plain values, built by the
// host's scripts). They are kept together as the settings' one vocabulary.
struct UserExtraInfo {
    std::int32_t headBoxImageId = 0;
    std::int32_t messageBubbleId = 0;
    bool hasGetGuildRedPacket = false; // local state, never sent
};

struct UserInfo {
    std::int64_t userId = 0;
    std::string userName;
    std::string headPicUrl;
    Language language = Language::ZH_CN;
    std::int32_t serverId = 0;
    std::int32_t level = 0;
    std::string allianceId;
    std::string allianceName;
    std::int32_t allianceRank = 0;
    std::optional<UserExtraInfo> extraUserInfo;
};

struct GameConfigInfo {
    std::int32_t internalType = 0;   // 1: the mainland service
    std::int32_t chatServerType = 0; // 2: production
    // The scene node the chat views keep their pooled objects under (none:
    // the chat window's own pool node); held weakly, the host owns it.
    Ref<Transform> objPool;
};

struct DeviceInfo {
    std::string deviceName, deviceType, deviceId, deviceArea, deviceLang, deviceVersion;
};

} // namespace zq::parlo
