/*
 * Runs a loopback TCP server that speaks the game protocol and can break it on purpose. One thread
 * accepts connections, and each connection gets a Session and a thread that sends the seed, then
 * loops over reading, answering, heartbeats and the planned fault. The lists, counters and hook
 * shared between threads are guarded by mu_, and changed_ wakes those waiting on them, while each
 * Session has its own lock for writing. stop() ends the sessions and joins the threads before the
 * remaining sockets are closed.
 */
#include "tools/gameserver/game_server_peer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zq::tools {

namespace {

using Clock = std::chrono::steady_clock;

// Pads with zeros in upper case: 0x1A becomes "001A" with four digits and "0000001A" with eight.
std::string hexDigits(std::uint32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, digits == 8 ? "%08X" : "%04X", value);
    return buf;
}

std::vector<std::uint8_t> zlibCompress(const std::string& text) {
    // compressBound gives the worst-case size. compress2 takes it as the room available and
    // replaces it with the length written, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

// The value of the message's "cmd" member when it is a plain word, else "".
std::string commandOf(const std::string& text) {
    // A text search, not a JSON parse: the first quoted cmd counts, at whatever depth it stands.
    // The 5 below skips the key with its quotes.
    const auto key = text.find("\"cmd\"");
    if (key == std::string::npos) return {};
    auto i = text.find(':', key + 5);
    if (i == std::string::npos) return {};
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '"') return {};
    const auto end = text.find('"', i + 1);
    if (end == std::string::npos) return {};
    std::string cmd = text.substr(i + 1, end - i - 1);
    // answer() pastes the word into its reply without escaping, so only letters, digits, '_' and
    // '.' pass.
    const bool word = !cmd.empty() && cmd.size() <= 64 && std::all_of(cmd.begin(), cmd.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
    return word ? cmd : std::string();
}

// Looks at the outermost characters only. Blank text has no first character and fails before text
// is indexed.
bool looksLikeJsonObject(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    auto last = text.find_last_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && text[last] == '}';
}

} // namespace

// One accepted connection, shared by its serving thread, the sessions_ list and callers sending
// from outside. open is atomic because it is also read without writeMu; silent is touched by the
// serving thread alone and needs no lock.
struct GameServerPeer::Session {
    int fd = -1;
    std::mutex writeMu;
    std::atomic<bool> open{true};
    bool silent = false;
    std::uint64_t id = 0;

    bool write(const std::uint8_t* data, std::size_t n) {
        // Held for the whole buffer, so frames sent from two threads cannot mix on the wire.
        std::lock_guard lk(writeMu);
        if (!open) return false;
        std::size_t done = 0;
        while (done < n) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
            // client into an error return instead of a SIGPIPE that would end the process.
            const ssize_t w = ::send(fd, data + done, n - done, MSG_NOSIGNAL);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += static_cast<std::size_t>(w);
        }
        return true;
    }
    bool write(const std::vector<std::uint8_t>& b) { return write(b.data(), b.size()); }
    bool write(const std::string& s) {
        return write(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }

    // Exactly n bytes; false when the stream ends or fails first.
    bool readExact(std::uint8_t* out, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::recv(fd, out + got, n - got, 0);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    }

    // Shuts the socket down but does not close it, which wakes a serving thread blocked in poll or
    // recv. The descriptor stays valid until serve() or stop() closes it.
    void end() {
        std::lock_guard lk(writeMu);
        if (open.exchange(false)) ::shutdown(fd, SHUT_RDWR);
    }
};

// Compares against peerFaultName(), so each spelling lives in one place. A new fault must join
// this list as well as that switch, or its name will not parse.
std::optional<PeerFault> parsePeerFault(const std::string& name) {
    for (PeerFault f : {PeerFault::None, PeerFault::GarbageHeader, PeerFault::TruncatedFrame,
                        PeerFault::BadZlib, PeerFault::CloseMidFrame, PeerFault::Close, PeerFault::Silence})
        if (name == peerFaultName(f)) return f;
    return std::nullopt;
}

const char* peerFaultName(PeerFault fault) {
    switch (fault) {
    case PeerFault::None:
        return "none";
    case PeerFault::GarbageHeader:
        return "garbage-header";
    case PeerFault::TruncatedFrame:
        return "truncated-frame";
    case PeerFault::BadZlib:
        return "bad-zlib";
    case PeerFault::CloseMidFrame:
        return "close-mid-frame";
    case PeerFault::Close:
        return "close";
    case PeerFault::Silence:
        return "silence";
    }
    return "none";
}

// XORs each byte with a generator stream that depends on the seed and not on the data, so applying
// it twice with one seed restores the input. With seed 1 the first step gives 1103527590 >> 16 =
// 16838, and 16838 % 255 = 8 is the first byte's mask. The next step starts from the reduced
// 16838, not from the full product.
void GameServerPeer::scramble(std::vector<std::uint8_t>& data, std::int32_t seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    for (auto& b : data) {
        s = ((s * 1103515245u + 12345u) >> 16) & 0x7FFFu;
        b = static_cast<std::uint8_t>(b ^ (s % 255u));
    }
}

std::vector<std::uint8_t> GameServerPeer::serverFrame(const std::string& text, int headerDigits, int seed) {
    auto payload = zlibCompress(text);
    const auto n = static_cast<std::uint32_t>(payload.size());
    // The scramble seed is the compressed length plus the connection's seed, so a reader needs the
    // header first. A 20-byte payload with seed 0x1A gets the header "0014" and is scrambled with
    // 20 + 26 = 46. The header itself stays plain.
    scramble(payload, static_cast<std::int32_t>(n + static_cast<std::uint32_t>(seed)));
    const std::string header = hexDigits(n, headerDigits);
    std::vector<std::uint8_t> frame(header.begin(), header.end());
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

GameServerPeer::GameServerPeer(GameServerOptions options) : options_(std::move(options)) {
    // The rest of the code relies on these limits: hexDigits() knows two widths, and the seed is
    // sent as four hex digits.
    if (options_.headerDigits != 4 && options_.headerDigits != 8)
        throw std::invalid_argument("header digits must be 4 or 8");
    if (options_.seed < 0 || options_.seed > 0xFFFF) throw std::invalid_argument("seed must be 0..65535");
}

GameServerPeer::~GameServerPeer() { stop(); }

void GameServerPeer::start() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(options_.port);
    if (getaddrinfo(options_.host.c_str(), service.c_str(), &hints, &res) != 0 || !res)
        throw std::runtime_error("cannot resolve " + options_.host);
    listenFd_ = ::socket(res->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const bool bound = listenFd_ >= 0 && ::bind(listenFd_, res->ai_addr, res->ai_addrlen) == 0;
    freeaddrinfo(res);
    if (!bound)
        throw std::runtime_error("cannot bind " + options_.host + ":" + service + ": " +
                                 std::strerror(errno));
    // With port 0 the system picks the port, so the real one is read back. This happens before the
    // accept thread starts, so port() is valid once start() returns.
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port)
                                    : ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);

    if (options_.stallConnectsMs >= 0) {
        // A listener with no room in its accept queue drops new connection
        // requests, so a client's connect stays pending until room is made.
        ::listen(listenFd_, 0);
        // The peer's own connection takes up the queue until acceptLoop() removes it.
        fillerFd_ = ::socket(a.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(fillerFd_, reinterpret_cast<sockaddr*>(&a), len);
    } else {
        ::listen(listenFd_, 16);
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// Must not be called from the receive hook, which runs on a session thread that this function
// joins. A second call after a finished stop returns at once.
void GameServerPeer::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lk(mu_);
        if (stopping_ && !acceptThread_.joinable()) return;
        stopping_ = true;
        for (auto& s : sessions_) s->end();
        // The threads are moved out so they can be joined without mu_, which they need themselves
        // to finish. acceptLoop() checks stopping_ under the same lock, so none is added
        // afterwards.
        threads.swap(sessionThreads_);
    }
    changed_.notify_all();
    // Wakes the accept thread out of its blocking accept, which then fails and ends the loop.
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    {
        // serve() closes its own descriptor after its loop, but its early returns during the seed
        // exchange leave it open; those are closed here.
        std::lock_guard lk(mu_);
        for (auto& s : sessions_)
            if (s->fd >= 0) {
                ::close(s->fd);
                s->fd = -1;
            }
    }
    if (fillerFd_ >= 0) ::close(fillerFd_);
    fillerFd_ = -1;
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void GameServerPeer::acceptLoop() {
    if (options_.stallConnectsMs >= 0) {
        {
            std::unique_lock lk(mu_);
            // Ends early when stop() is called; the filler socket is then left for stop() to close
            // after the join.
            changed_.wait_for(lk, std::chrono::milliseconds(options_.stallConnectsMs),
                              [this] { return stopping_; });
            if (stopping_) return;
        }
        // The filler connected first, so it is first in the queue. Taking it out here keeps it
        // from being served as a client.
        const int filler = ::accept(listenFd_, nullptr, nullptr);
        if (filler >= 0) ::close(filler);
        ::close(fillerFd_);
        fillerFd_ = -1;
        ::listen(listenFd_, 16);
    }
    std::uint64_t nextId = 1;
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call, or a client that gave up while queued, does not end the
            // listener.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // shut down by stop()
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto s = std::make_shared<Session>();
        s->fd = fd;
        s->id = nextId++;
        std::lock_guard lk(mu_);
        // stop() has already taken the thread list by now, so a thread started here would never be
        // joined.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Sessions stay listed after they end, which is why newest() has to check open.
        sessions_.push_back(s);
        sessionThreads_.emplace_back([this, s] { serve(s); });
        changed_.notify_all();
    }
}

void GameServerPeer::serve(const std::shared_ptr<Session>& s) {
    // Sleeps for the given time but returns true at once when the peer is stopping.
    auto waitStop = [this](int ms) {
        std::unique_lock lk(mu_);
        return changed_.wait_for(lk, std::chrono::milliseconds(ms), [this] { return stopping_; });
    };
    if (options_.seedDelayMs > 0 && waitStop(options_.seedDelayMs)) return;
    // The seed goes out as bare text, with no header or scramble.
    if (!s->write(options_.badSeed ? std::string("zq!?")
                                   : hexDigits(static_cast<std::uint32_t>(options_.seed), 4)))
        return;
    if (options_.headerDigits == 8) {
        std::vector<std::uint8_t> opening(4);
        if (!s->readExact(opening.data(), opening.size())) return;
        std::lock_guard lk(mu_);
        openings_.push_back(std::move(opening));
        changed_.notify_all();
    }

    // Fault and heartbeat times count from here, after the seed and any opening bytes, not from
    // the accept.
    const auto start = Clock::now();
    bool faultDone = options_.fault == PeerFault::None;
    auto nextBeat = start + std::chrono::milliseconds(options_.heartbeatMs);
    const auto faultAt = start + std::chrono::milliseconds(options_.faultAfterMs);
    const std::size_t digits = static_cast<std::size_t>(options_.headerDigits);

    while (s->open) {
        auto now = Clock::now();
        // Sleeps until the nearest of the fault, the next heartbeat and 50 ms. With a fault due in
        // 20 ms and a beat in 30, poll waits about 20. The clamp to 0 matters because a negative
        // timeout would make poll wait without limit.
        auto wake = now + std::chrono::milliseconds(50);
        if (!faultDone) wake = std::min(wake, faultAt);
        if (options_.heartbeatMs > 0 && !s->silent) wake = std::min(wake, nextBeat);
        const int timeout = static_cast<int>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()));
        pollfd p{s->fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, timeout);
        if (rc < 0 && errno != EINTR) break;
        now = Clock::now();
        if (!faultDone && now >= faultAt) {
            faultDone = true;
            injectFault(*s);
            if (!s->open) break;
        }
        if (options_.heartbeatMs > 0 && !s->silent && now >= nextBeat) {
            // Counted from now and not from the missed time, so a late pass sends one heartbeat
            // instead of a burst.
            nextBeat = now + std::chrono::milliseconds(options_.heartbeatMs);
            if (options_.heartbeatAsChar) s->write(serverFrame("h", options_.headerDigits, options_.seed));
            else s->write(std::string(digits, '0'));
        }
        // A hang-up or error also goes on to the read, which then fails and leaves the loop.
        if (rc <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;

        std::vector<std::uint8_t> header(digits);
        // Blocks until the whole header is in, so heartbeats and a pending fault wait while a
        // client is partway through a frame.
        if (!s->readExact(header.data(), digits)) break;
        std::uint32_t length = 0;
        bool hex = true;
        // Builds the length four bits per digit, in either case: "001F" gives 31.
        for (std::uint8_t c : header) {
            int d = std::isdigit(c)          ? c - '0'
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                             : -1;
            if (d < 0) hex = false;
            length = (length << 4) | static_cast<std::uint32_t>(d < 0 ? 0 : d);
        }
        if (!hex || length > (16u << 20)) break; // a client the peer cannot follow
        // Allocated only after the length check, so a frame can ask for 16 MiB at most. Length 0
        // is valid and goes on as an empty text, which is recorded and answered like others.
        std::vector<std::uint8_t> payload(length);
        if (length > 0 && !s->readExact(payload.data(), length)) break;
        // The same XOR undoes the client's scramble. Payloads in this direction are used as they
        // are, without inflating.
        scramble(payload, static_cast<std::int32_t>(length + static_cast<std::uint32_t>(options_.seed)));
        std::string text(payload.begin(), payload.end());
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lk(mu_);
            received_.push_back(text);
            // Copied under the lock and called outside it, so the hook may itself call methods
            // that take mu_, such as send().
            hook = onReceive_;
        }
        changed_.notify_all();
        if (hook) hook(text);
        if (options_.answer && !s->silent) {
            // The delay holds up this connection's whole loop, heartbeats included, but not other
            // connections.
            if (options_.replyDelayMs > 0 && waitStop(options_.replyDelayMs)) break;
            answer(*s, text);
        }
    }
    // Waits for a write in progress on another thread before closing. Otherwise that write could
    // reach a new socket that was given the same number. With open cleared, later writes return
    // false.
    std::lock_guard lk(s->writeMu);
    if (s->open.exchange(false)) ::shutdown(s->fd, SHUT_RDWR);
    ::close(s->fd);
    s->fd = -1;
}

void GameServerPeer::answer(Session& s, const std::string& text) {
    std::uint64_t seq;
    {
        std::lock_guard lk(mu_);
        // One counter for all connections, starting at 1, so a single client may see gaps in seq.
        seq = ++answered_;
    }
    std::string reply;
    const std::string cmd = commandOf(text);
    // Matches "ping" anywhere in the text and comes before the command check, so a login that
    // contains it is echoed too.
    if (text.find("ping") != std::string::npos) {
        reply = text; // the round trip is measured on the echo
    } else if (cmd == "login") {
        reply = "{\"cmd\":\"login\",\"ok\":true,\"session\":" + std::to_string(s.id) +
                ",\"seq\":" + std::to_string(seq) + ",\"motd\":\"welcome to the loopback game server\"}";
    } else {
        // If {"cmd":"move"} is the second message, the reply is
        // {"cmd":"move","ok":true,"seq":2,"request":{"cmd":"move"}}. Plain text such as hello gets
        // "ack" and a null request.
        reply = "{\"cmd\":\"" + (cmd.empty() ? std::string("ack") : cmd) +
                "\",\"ok\":true,\"seq\":" + std::to_string(seq) +
                ",\"request\":" + (looksLikeJsonObject(text) ? text : std::string("null")) + "}";
    }
    s.write(serverFrame(reply, options_.headerDigits, options_.seed));
}

// Runs on the serving thread. Faults that set silent stop answers and heartbeats there, while the
// loop goes on reading and recording.
void GameServerPeer::injectFault(Session& s) {
    const std::size_t digits = static_cast<std::size_t>(options_.headerDigits);
    switch (options_.fault) {
    case PeerFault::None:
        break;
    case PeerFault::GarbageHeader:
        s.write(std::string(digits, 'z'));
        s.silent = true;
        break;
    case PeerFault::TruncatedFrame: {
        auto frame = serverFrame("{\"cmd\":\"cut\",\"text\":\"this frame never ends\"}",
                                 options_.headerDigits, options_.seed);
        const std::size_t payload = frame.size() - digits;
        frame.resize(digits + payload / 2);
        s.write(frame);
        s.silent = true;
        // Locked only after write() has returned, because writeMu is not recursive. Only the
        // sending side is shut, so the client's frames can still be read.
        std::lock_guard lk(s.writeMu);
        ::shutdown(s.fd, SHUT_WR); // the stream ends inside the frame
        break;
    }
    case PeerFault::BadZlib: {
        const std::string junk = "this payload is not a zlib stream";
        std::vector<std::uint8_t> payload(junk.begin(), junk.end());
        const auto n = static_cast<std::uint32_t>(payload.size());
        // Length and scramble are correct, so the client gets as far as inflating before it fails.
        // The 33 bytes give the header "0021".
        scramble(payload, static_cast<std::int32_t>(n + static_cast<std::uint32_t>(options_.seed)));
        const std::string header = hexDigits(n, options_.headerDigits);
        std::vector<std::uint8_t> frame(header.begin(), header.end());
        frame.insert(frame.end(), payload.begin(), payload.end());
        s.write(frame);
        s.silent = true;
        break;
    }
    case PeerFault::CloseMidFrame:
        // Sends half a header: "00" of "0020", or "0000" in the long form.
        s.write(hexDigits(0x20, options_.headerDigits).substr(0, digits / 2));
        s.end();
        break;
    case PeerFault::Close:
        s.end();
        break;
    case PeerFault::Silence:
        s.silent = true;
        break;
    }
}

// A session is listed from its accept on, so with a seed delay a send may go out before the seed.
// The returned pointer keeps the Session alive after the lock is released.
std::shared_ptr<GameServerPeer::Session> GameServerPeer::newest() const {
    std::lock_guard lk(mu_);
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if ((*it)->open) return *it;
    return nullptr;
}

// Does not look at silent, so a test can still send after a fault has muted the serving loop.
bool GameServerPeer::send(const std::string& text) {
    auto s = newest();
    return s && s->write(serverFrame(text, options_.headerDigits, options_.seed));
}

bool GameServerPeer::sendHeartbeat() {
    // Sends the empty-frame form whatever heartbeatAsChar says.
    auto s = newest();
    return s && s->write(std::string(static_cast<std::size_t>(options_.headerDigits), '0'));
}

bool GameServerPeer::sendRaw(const std::vector<std::uint8_t>& bytes) {
    auto s = newest();
    return s && s->write(bytes);
}

bool GameServerPeer::closeClient() {
    auto s = newest();
    if (!s) return false;
    s->end();
    return true;
}

std::vector<std::string> GameServerPeer::received() const {
    std::lock_guard lk(mu_);
    return received_;
}

bool GameServerPeer::waitForReceived(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lk(mu_);
    // Counts everything since construction, so a total already reached returns at once.
    return changed_.wait_for(lk, timeout, [&] { return received_.size() >= n; });
}

std::size_t GameServerPeer::connectionCount() const {
    std::lock_guard lk(mu_);
    // Includes connections that have ended.
    return sessions_.size();
}

bool GameServerPeer::waitForConnections(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lk(mu_);
    return changed_.wait_for(lk, timeout, [&] { return sessions_.size() >= n; });
}

std::vector<std::vector<std::uint8_t>> GameServerPeer::openings() const {
    std::lock_guard lk(mu_);
    return openings_;
}

void GameServerPeer::setOnReceive(std::function<void(const std::string&)> fn) {
    std::lock_guard lk(mu_);
    // Takes effect from the next text; a call already under way keeps its own copy of the old
    // hook.
    onReceive_ = std::move(fn);
}

} // namespace zq::tools
