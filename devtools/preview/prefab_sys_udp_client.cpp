/*
 * Carries JSON commands from a UDP socket to handlers on the main thread. StartTransport binds the
 * socket and starts RecThread, which checks each datagram with ReadDatagram and posts the accepted
 * ones to handOff_; Update drains them into allmsgq and dispatches one through CommandCode and
 * SendMsg. The receive thread reads socket_ and token_ without a lock, so both are set before it
 * starts and the socket is released only after Dispose has joined it.
 */
#include "devtools/preview/prefab_sys_udp_client.h"

#include "devtools/preview/preview_settings.h"
#include "platform/base/log.h"
#include "platform/net/dns.h"
#include "platform/net/udp_socket.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

namespace zq {

namespace {

void refuse(const std::string& sender, std::string_view reason) {
    EngineLog::instance().error("PrefabSysUdpClient: refused a command from " + sender + ": " +
                                std::string(reason));
}

} // namespace

void PrefabSysUdpClient::MsgHandler::Call(const Value& msg) const {
    // A handler may change the table; the calls go to the handlers bound now.
    const std::vector<Callback> callbacks = Event_str;
    for (const Callback& c : callbacks)
        if (c) c(msg);
}

bool PrefabSysUdpClient::MsgHandler::Unbind(const Callback& callback) {
    for (auto it = Event_str.begin(); it != Event_str.end(); ++it)
        if (*it == callback) {
            // The erase invalidates the iterator, so the loop ends here; from the handlers a, b,
            // a, unbinding a leaves b, a.
            Event_str.erase(it);
            return true;
        }
    return false;
}

PrefabSysUdpClient::PrefabSysUdpClient() : localhost(GetHostAddress().value_or("")) {}

// The thread has to be joined first: destroying a joinable std::thread ends the process.
PrefabSysUdpClient::~PrefabSysUdpClient() { Dispose(); }

void PrefabSysUdpClient::RegistMsg(std::int32_t code, Callback callback) {
    allMsg[code].Bind(std::move(callback));
}

void PrefabSysUdpClient::UnregistMsg(std::int32_t code, const Callback& callback) {
    auto it = allMsg.find(code);
    if (it == allMsg.end()) return;
    it->second.Unbind(callback);
    // An entry never stays behind empty after this, so Update can tell from the code's presence in
    // the map that it has a handler.
    if (it->second.isNull()) allMsg.erase(it);
}

void PrefabSysUdpClient::SendMsg(std::int32_t code, const nlohmann::json& msg) {
    auto it = allMsg.find(code);
    if (it == allMsg.end()) return;
    // A callback may unregister the code's last handler and so erase the map entry; the copy keeps
    // the object being called out of its reach.
    const MsgHandler handler = it->second;
    handler.Call(Value::box(std::make_shared<nlohmann::json>(msg)));
}

std::optional<std::int32_t> PrefabSysUdpClient::CommandCode(const nlohmann::json& command) {
    if (!command.is_object()) return std::nullopt;
    auto it = command.find("cmd");
    if (it == command.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        // Tested before the narrowing cast, which would turn 4294967299 (2^32 + 3) into the valid
        // code 3.
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (!it->is_string()) return std::nullopt;
    const std::string& t = it->get_ref<const std::string&>();
    std::int32_t v = 0;
    // from_chars takes neither leading blanks nor a plus sign, and stops at the first character
    // that does not fit. Comparing end with the end of the text therefore refuses "12 ", while a
    // number beyond 32 bits is reported through ec.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

void PrefabSysUdpClient::Update() {
    // Runs the closures posted by RecThread on this thread, which is why allmsgq needs no lock.
    handOff_.drain();
    if (allmsgq.empty()) return;
    nlohmann::json command = std::move(allmsgq.front());
    // Taken off the queue before it is checked, so a command that is dropped below cannot hold up
    // the ones behind it.
    allmsgq.pop_front();
    auto code = CommandCode(command);
    if (!code) {
        EngineLog::instance().error(
            "PrefabSysUdpClient: a command without a decimal integer \"cmd\"; dropped");
        return;
    }
    // Asked here because SendMsg returns silently for an unknown code, and the drop would leave no
    // line in the log.
    if (!allMsg.count(*code)) {
        EngineLog::instance().info("PrefabSysUdpClient: command " + std::to_string(*code) +
                                   " has no handler; dropped");
        return;
    }
    SendMsg(*code, command);
}

std::optional<std::string> PrefabSysUdpClient::GetHostAddress() {
    std::array<char, 256> name{};
    // The last byte of the zeroed array is kept out of the call, so the name is terminated even
    // when it is cut short.
    if (::gethostname(name.data(), name.size() - 1) != 0) return std::nullopt;
    for (const HostAddress& a : Dns::GetHostAddresses(name.data()))
        if (a.family == AddressFamily::InterNetwork) return a.text;
    return std::nullopt;
}

bool PrefabSysUdpClient::TokenMatches(std::string_view given, std::string_view expected) {
    // Without this, an empty token would match an empty expected one.
    if (expected.empty()) return false;
    // Every byte of the longer text is looked at, whatever differs first.
    const std::size_t n = std::max(given.size(), expected.size());
    // The length difference has to count by itself: the shorter text is padded with zero bytes
    // below, so a text that merely ends in an extra zero byte would otherwise compare equal.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
        diff |= static_cast<unsigned>(a ^ b);
    }
    return diff == 0;
}

PrefabSysUdpClient::Reading PrefabSysUdpClient::ReadDatagram(std::span<const std::uint8_t> bytes,
                                                             std::size_t length, std::string_view token) {
    Reading r;
    // length is the size the datagram really had, which may exceed what bytes holds; testing it
    // first keeps a cut-off command from being parsed.
    if (length > kMaxDatagramBytes) {
        r.refusal = "longer than " + std::to_string(kMaxDatagramBytes) + " bytes";
        return r;
    }
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size()));
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // one test covers both cases.
    auto j = nlohmann::json::parse(bytes.begin(), end, nullptr, false);
    if (!j.is_object()) {
        r.refusal = "not a JSON object";
        return r;
    }
    auto t = j.find("token");
    if (t == j.end() || !t->is_string()) {
        r.refusal = "no token";
        return r;
    }
    if (!TokenMatches(t->get_ref<const std::string&>(), token)) {
        r.refusal = "wrong token";
        return r;
    }
    // Removed before the command leaves this method, so neither the queue nor a handler sees the
    // token.
    j.erase(t);
    r.command = std::move(j);
    return r;
}

bool PrefabSysUdpClient::StartTransport(const PreviewSettings& settings) {
    auto& log = EngineLog::instance();
    // An open transport keeps its address and token; other settings take effect only after
    // Dispose.
    if (socket_) return true;
    if (!settings.transportAllowed()) {
        log.info("PrefabSysUdpClient: no pairing token of " +
                 std::to_string(PreviewSettings::kMinTokenLength) +
                 " or more characters is set; the command transport stays closed");
        return false;
    }
    // Held locally until the bind succeeds, so that a failure leaves socket_ null and
    // transportOpen() false.
    auto socket = std::make_unique<UdpSocket>();
    if (!socket->Bind(settings.listenAddress, settings.listenPort)) {
        log.error("PrefabSysUdpClient: cannot listen on " + settings.listenAddress + ":" +
                  std::to_string(settings.listenPort) + ": " + socket->lastError());
        return false;
    }
    token_ = settings.pairingToken;
    socket_ = std::move(socket);
    log.info("PrefabSysUdpClient: listening for the desktop tool on udp " + settings.listenAddress + ":" +
             std::to_string(socket_->boundPort()));
    receiver_ = std::thread([this] { RecThread(); });
    return true;
}

std::int32_t PrefabSysUdpClient::transportPort() const { return socket_ ? socket_->boundPort() : 0; }

void PrefabSysUdpClient::RecThread() {
    // One byte more than the limit would do; the socket reports the real length anyway.
    std::vector<std::uint8_t> buf(kMaxDatagramBytes + 1);
    // Ends when Receive returns nothing, which Dispose brings about by closing the socket.
    while (auto d = socket_->Receive(buf)) {
        Reading r = ReadDatagram(std::span<const std::uint8_t>(buf.data(), std::min(d->length, buf.size())),
                                 d->length, token_);
        if (!r.command) {
            refuse(d->sender, r.refusal);
            continue;
        }
        // The only producer: what the main thread takes meanwhile only makes room.
        if (handOff_.size() >= kHandOffCapacity) {
            refuse(d->sender, "the command queue is full (" + std::to_string(kHandOffCapacity) + ")");
            continue;
        }
        // The queue belongs to the main thread, so the push itself is posted instead of done here;
        // the lambda is mutable so that it can move the command out.
        handOff_.post(
            [this, command = std::move(*r.command)]() mutable { allmsgq.push_back(std::move(command)); });
    }
}

void PrefabSysUdpClient::Dispose() {
    if (!socket_) return;
    // The order matters: closing lets Receive return, the join waits until the thread no longer
    // uses socket_, and only then is the socket destroyed. Clearing the hand-off last also catches
    // what the thread posted just before it ended. Commands already moved to allmsgq stay there.
    socket_->Close();
    if (receiver_.joinable()) receiver_.join();
    socket_.reset();
    handOff_.clear();
}

} // namespace zq
