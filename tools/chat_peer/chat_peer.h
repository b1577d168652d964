#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::tools {

// A chat-service peer for tests: checks the signed upgrade, answers the login,
// pushes a script of envelopes, echoes what it receives and, on switches,
// misbehaves. Runs on its own thread on loopback.
class ChatPeer {
public:
    struct Step {
        std::string msgId;
        std::string msgData;
        int reqId = -1;
        std::chrono::milliseconds delay{0};
    };
    struct Options {
        std::string certFile, keyFile; // both set: TLS
        bool loginSuccess = true;
        bool echo = true;
        std::size_t fragmentBytes = 1024; // frame size for sent messages
        std::chrono::milliseconds replyDelay{0};
        std::vector<Step> script;       // pushed after the login result
        bool closeAfterScript = false;  // a close frame (1000) once the script is sent
        bool dropAfterScript = false;   // the TCP connection cut, no close frame
        bool garbageAfterLogin = false; // one frame that is no envelope
        bool hangHandshake = false;     // accept TCP and never answer the upgrade
        // A scripted service: what to push after the login (replaces script
        // when set), and the answers to each received envelope (replaces echo).
        std::function<std::vector<Step>()> onLogin;
        std::function<std::vector<Step>(const std::string& msgId, const std::string& msgData, int reqId)>
            respond;
        // Plain HTTP requests that are no upgrade (a POST to /translate):
        // target and body in, status and body out. Unset: 404.
        std::function<std::pair<int, std::string>(const std::string& target, const std::string& body)> http;
    };
    struct Upgrade {
        std::vector<std::pair<std::string, std::string>> headers; // in arrival order
        bool signOk = false;
    };
    struct Received {
        std::string msgId;
        std::string msgData;
        int reqId = 0;
    };
    struct CloseSeen {
        int code = 0;
        std::string reason;
    };

    explicit ChatPeer(Options options);
    ~ChatPeer();
    ChatPeer(const ChatPeer&) = delete;
    ChatPeer& operator=(const ChatPeer&) = delete;

    std::uint16_t port() const;
    std::string url() const; // ws:// or wss:// 127.0.0.1:port/

    std::vector<Upgrade> upgrades() const;
    std::vector<Received> received() const;
    std::vector<CloseSeen> closes() const;
    // Waits until at least n envelopes have arrived (false on time-out).
    bool waitReceived(std::size_t n, std::chrono::milliseconds timeout) const;
    bool waitClose(std::chrono::milliseconds timeout) const;
    int connections() const;
    // Sends an envelope to every open session (after what is queued).
    void push(const Step& step);
    // Cuts every open session's TCP connection, no close frame.
    void dropAll();
    int openSessions() const;

    // The sign the service expects for these header values.
    static std::string expectedSign(const std::string& appId, const std::string& roleId,
                                    const std::string& signTime);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zq::tools
