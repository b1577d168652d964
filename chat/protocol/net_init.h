#pragma once
#include "chat/protocol/net_client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zq::parlo {

// The static facade through which the message layer reaches the one current
// chat client. Sends are refused until the service has confirmed the login.
class NetInit {
public:
    struct InitInfo {
        int appId = 0;
        std::int64_t userId = 0;
        std::string clientId;
    };

    static void Init(const std::string& url, int appId, std::int64_t userId, int serverId,
                     NetClient::HandleData handle);
    static bool IsConnecting();
    static int SendMsg(const std::string& bytes, const std::string& typeName);
    static bool CheckConnectState();
    static void SetInitInfo(int appId, std::int64_t userId, const std::string& clientId);
    static void SetLoginSuccess();
    static std::int64_t GetUserId();
    static InitInfo GetInitInfo();
    static void Exit();

    // Settings for the clients made from now on.
    static void SetSettings(NetSettings settings);
    static NetSettings Settings();
    // Where a lost connection is reported; the chat's event bus sends its
    // closed event from here. Called on the network thread.
    static void SetClosedEventSink(std::function<void()> sink);
    static void SendClosedEvent();
    static std::shared_ptr<NetClient> Client();
};

} // namespace zq::parlo
