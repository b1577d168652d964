#pragma once
#include "chat/client/data/chat_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace zq::parlo {

// Translates one message into the user's language through the chat
// provider's translation service, signed like the connection's handshake.
class MessageTranslate {
public:
    // What a POST came back with: the HTTP status (0 when none) and body, or an error.
    struct Reply {
        long status = 0;
        std::string body;
        std::string error;
    };
    using Done = std::function<void(std::optional<std::string>)>;
    using Transport =
        std::function<void(const std::string& url, const std::string& body, std::function<void(Reply)> done)>;

    static void Init(std::int32_t appId, std::int64_t userId, Language translateTarget);
    // The result: the translation, "" when the service had none or refused,
    // none when the request failed.
    static void Translate(const std::string& message, Done done);
    static std::pair<std::string, std::string> CreateReq(const std::string& message,
                                                         Language translateTarget);
    static std::pair<std::string, std::string> CreateReq(const std::string& message, Language translateTarget,
                                                         std::int64_t nowMs);
    // The service's endpoint (an https URL whose path is "/translate") is a setting.
    static void SetBaseUrl(std::string url);
    // Replaces the HTTP layer (the game's client by default) for tools and tests.
    static void SetTransport(Transport transport);
    static std::optional<std::string> ReadReply(const Reply& reply);
    static void Reset();
};

} // namespace zq::parlo
