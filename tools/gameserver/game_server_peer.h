#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zq::tools {

// How the peer misbehaves, once, a while after it has sent the seed.
enum class PeerFault {
    None,
    GarbageHeader,  // a length field that is not hexadecimal digits
    TruncatedFrame, // a header, half the payload it announces, then the end of the stream
    BadZlib,        // a well-framed, scrambled payload that is not a zlib stream
    CloseMidFrame,  // part of a header, then the connection is closed
    Close,          // the connection is closed between frames
    Silence,        // nothing is sent or answered any more (the connection stays open)
};

std::optional<PeerFault> parsePeerFault(const std::string& name);
const char* peerFaultName(PeerFault fault);

struct GameServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0: any free port (see GameServerPeer::port())
    int headerDigits = 4;         // 8: the long form, which opens with the client's four bytes
    int seed = 0x1A;              // 0..65535, sent as four hex digits
    bool badSeed = false;         // send "zq!?" in place of the seed
    int seedDelayMs = 0;          // wait this long after accepting before sending the seed
    int replyDelayMs = 0;         // wait this long before each answer
    int heartbeatMs = 0;          // > 0: a heartbeat frame this often
    bool heartbeatAsChar = false; // heartbeats as one-character messages, not empty frames
    bool answer = true;           // answer every message ("ping" is echoed)
    int stallConnectsMs = -1;     // >= 0: connects made in the first this-many ms do not complete until then
    PeerFault fault = PeerFault::None;
    int faultAfterMs = 0;
};

// The game server's side of the protocol, for tests, benchmarks and the demo:
// sends the seed, reads the client's frames, answers them with zlib-compressed
// scrambled frames, sends heartbeats, and misbehaves on request. It has its
// own scrambler and uses zlib directly, independent of the client's code.
// Every connection is served on a thread of its own; writes to one are
// serialised, so tests may send from their own thread.
class GameServerPeer {
public:
    explicit GameServerPeer(GameServerOptions options = {});
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Binds and starts accepting; raises std::runtime_error when it cannot bind.
    void start();
    void stop();
    int port() const { return port_; }
    const GameServerOptions& options() const { return options_; }

    // Every text received from any client, in order.
    std::vector<std::string> received() const;
    // Waits until at least n texts have arrived (false on time-out).
    bool waitForReceived(std::size_t n, std::chrono::milliseconds timeout) const;
    std::size_t connectionCount() const;
    bool waitForConnections(std::size_t n, std::chrono::milliseconds timeout) const;
    // The four bytes a long-form client sent after the seed, per connection.
    std::vector<std::vector<std::uint8_t>> openings() const;

    // Called on the connection's thread for each received text (benchmarks).
    void setOnReceive(std::function<void(const std::string&)> fn);

    // To the newest connection: one frame of a text; a heartbeat; raw bytes;
    // the end of the connection. False when there is no open connection.
    bool send(const std::string& text);
    bool sendHeartbeat();
    bool sendRaw(const std::vector<std::uint8_t>& bytes);
    bool closeClient();

    // The frame the server sends for a text with this form and seed.
    static std::vector<std::uint8_t> serverFrame(const std::string& text, int headerDigits, int seed);
    // The peer's own scramble (same algorithm as the client's, written apart).
    static void scramble(std::vector<std::uint8_t>& data, std::int32_t seed);

private:
    struct Session;
    void acceptLoop();
    void serve(const std::shared_ptr<Session>& s);
    void answer(Session& s, const std::string& text);
    void injectFault(Session& s);
    std::shared_ptr<Session> newest() const;

    GameServerOptions options_;
    int listenFd_ = -1;
    int port_ = 0;
    int fillerFd_ = -1;
    std::thread acceptThread_;
    mutable std::mutex mu_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::vector<std::thread> sessionThreads_;
    std::vector<std::string> received_;
    std::vector<std::vector<std::uint8_t>> openings_;
    std::function<void(const std::string&)> onReceive_;
    bool stopping_ = false;
    std::uint64_t answered_ = 0;
};

} // namespace zq::tools
