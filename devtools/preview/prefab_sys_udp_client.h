#pragma once
#include "core/common/zq_singleton.h"
#include "platform/base/delegate.h"
#include "platform/base/main_thread.h"
#include "platform/base/value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zq {

class UdpSocket;
struct PreviewSettings;

// The preview client's command channel: a queue of the desktop tool's
// commands (JSON objects with a decimal integer "cmd") and a table of
// handlers per command code; the entry component's frame hands at most one
// queued command to its handlers. The queue and the table are main thread
// only.
//
// The transport: once a pairing token is set, a receive thread reads one
// command per UDP datagram on the listen address, refuses what is too long,
// not a JSON object or without the token (one line naming the sender and the
// reason, never the contents), and hands the rest, without the token, to the
// main thread through a bounded queue that the frame drains.
class PrefabSysUdpClient : public ZqSingleton<PrefabSysUdpClient> {
public:
    // The command codes.
    struct MsgCmd {
        static constexpr std::int32_t SearchDevice = 1;
        static constexpr std::int32_t SearchDevice_Back = 2;
        static constexpr std::int32_t ConfirmUpdateAssetBundle = 3;
        static constexpr std::int32_t SendLuaTable = 4;
    };
    // A handler takes the whole command, boxed (nlohmann::json).
    using Callback = Delegate<void(const Value&)>;

    class MsgHandler {
    public:
        std::vector<Callback> Event_str;
        bool isNull() const { return Event_str.empty(); }
        void Call(const Value& msg) const;
        void Bind(Callback callback) { Event_str.push_back(std::move(callback)); }
        // Removes one occurrence; false when there was none.
        bool Unbind(const Callback& callback);
    };

    // Fixed at class initialisation; no operation reads them.
    static constexpr std::int32_t senderPort = 3333;
    static constexpr std::int32_t recPort = 4444;
    static constexpr std::int32_t senderPort_server = 5555;
    static constexpr std::int32_t recPort_server = 6666;

    static constexpr std::size_t kMaxDatagramBytes = 60 * 1024;
    static constexpr std::size_t kHandOffCapacity = 64;

    std::map<std::int32_t, MsgHandler> allMsg;
    std::deque<nlohmann::json> allmsgq;
    // The device's own IPv4 address, resolved at creation (empty when none).
    std::string localhost;

    ~PrefabSysUdpClient();

    void RegistMsg(std::int32_t code, Callback callback);
    void UnregistMsg(std::int32_t code, const Callback& callback);
    // Calls every handler of the code at once, in the order they were added.
    void SendMsg(std::int32_t code, const nlohmann::json& msg);
    // The frame's step: takes what the transport handed over, then hands the
    // oldest queued command, if any, to its code's handlers.
    void Update();

    // The first IPv4 address of the device's host name.
    static std::optional<std::string> GetHostAddress();
    // The code of a command: its "cmd" as a decimal integer (a JSON integer
    // or the text of one); none for anything else.
    static std::optional<std::int32_t> CommandCode(const nlohmann::json& command);

    // Opens the transport when the settings hold a pairing token; false, with
    // one line, when they do not or the address cannot be bound.
    bool StartTransport(const PreviewSettings& settings);
    // Ends the receive thread and releases the socket; a second call does nothing.
    void Dispose();
    bool transportOpen() const { return static_cast<bool>(socket_); }
    std::int32_t transportPort() const;

    // What the transport makes of one datagram: the command without its
    // token, or why it is refused.
    struct Reading {
        std::optional<nlohmann::json> command;
        std::string refusal;
    };
    static Reading ReadDatagram(std::span<const std::uint8_t> bytes, std::size_t length,
                                std::string_view token);
    // Whole-text comparison without an early exit on the first difference.
    static bool TokenMatches(std::string_view given, std::string_view expected);

private:
    friend class ZqSingleton<PrefabSysUdpClient>;
    PrefabSysUdpClient();
    void RecThread();

    std::unique_ptr<UdpSocket> socket_;
    std::thread receiver_;
    std::string token_;
    MainThreadQueue handOff_;
};

} // namespace zq
