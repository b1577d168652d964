/*
 * Plays a chat server on a loopback port, with behaviour set by the options. One background thread
 * runs the io_context: the accept loop starts a session coroutine for each connection it serves,
 * and a session that is upgraded gets an Outbox and a writer coroutine that alone sends its
 * messages. Session state belongs to that thread and needs no lock. What the caller may ask about
 * is kept under mu_, and calls that touch sessions are posted to the thread.
 */
#include "tools/chat_peer/chat_peer.h"

#include "chat/protocol/schema/common.pb.h"
#include "chat/protocol/schema/login.pb.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"

#include "tools/chat_peer/peer_web_socket.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <nettle/md5.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <thread>

namespace zq::tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using asio::use_awaitable;

namespace {
// Gives 32 lower-case hex digits, the high half of each byte first: 0xA7 becomes "a7".
std::string md5Hex(const std::string& s) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, s.size(), reinterpret_cast<const std::uint8_t*>(s.data()));
    std::uint8_t d[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, d);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (auto b : d) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string envelope(const std::string& msgId, const std::string& data, int reqId) {
    protobuf::NetMsg m;
    m.set_msgid(msgId);
    m.set_msgdata(data);
    m.set_reqid(reqId);
    return m.SerializeAsString();
}
} // namespace

// The inner digest goes into the outer one as hex text, not as raw bytes. For appId "7", roleId
// "42" and signTime "100", the inner hash covers "742" and the outer one covers its 32 digits
// followed by "100".
std::string ChatPeer::expectedSign(const std::string& appId, const std::string& roleId,
                                   const std::string& signTime) {
    return md5Hex(md5Hex(appId + roleId) + signTime);
}

class ChatPeer::Impl {
public:
    explicit Impl(Options o) : options_(std::move(o)), acceptor_(ioc_) {
        // TLS needs both files; with just one of them the peer serves plain ws.
        tls_ = !options_.certFile.empty() && !options_.keyFile.empty();
        if (tls_) tlsContext_ = makeTlsServerContext(options_.certFile, options_.keyFile);
        // Port 0 lets the system pick a free port, and the real number is read back after the
        // bind.
        tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(ep.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(ep);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        // Spawned before the thread starts, because run() returns at once when the context has no
        // work. The socket is already listening, so a client may connect as soon as the
        // constructor returns.
        asio::co_spawn(ioc_, acceptLoop(), asio::detached);
        thread_ = std::thread([this] { ioc_.run(); });
    }

    ~Impl() {
        // Stopping leaves the coroutines suspended where they are. The join must come before the
        // members go, as the thread uses them.
        ioc_.stop();
        thread_.join();
    }

    asio::awaitable<void> acceptLoop() {
        for (;;) {
            beast::error_code ec;
            tcp::socket socket = co_await acceptor_.async_accept(asio::redirect_error(use_awaitable, ec));
            if (ec) co_return;
            {
                std::lock_guard lk(mu_);
                // Counted on accept, so hung connections, plain requests and refused upgrades are
                // included.
                ++connections_;
            }
            if (options_.hangHandshake) {
                hung_.push_back(std::move(socket)); // held open, never read
                continue;
            }
            std::shared_ptr<PeerWebSocket> ws = tls_ ? makeTlsPeerWebSocket(std::move(socket), *tlsContext_)
                                                     : makePlainPeerWebSocket(std::move(socket));
            asio::co_spawn(ioc_, session(ws), asio::detached);
        }
    }

    // What one open session sends: written in order by its writer routine.
    struct Outbox {
        std::deque<std::string> queue;
        std::unique_ptr<asio::steady_timer> wake;
        bool closed = false;
        bool writerDone = false;
        std::function<void()> drop;
    };

    // Sends the queued messages one at a time, so the fragments of two messages never mix. It
    // shares ownership of the socket, which therefore lives as long as the writer does.
    asio::awaitable<void> writer(std::shared_ptr<PeerWebSocket> ws, std::shared_ptr<Outbox> box) {
        while (!box->closed) {
            while (!box->queue.empty() && !box->closed) {
                auto bytes = std::move(box->queue.front());
                box->queue.pop_front();
                if (!co_await sendFragmented(*ws, bytes)) box->closed = true;
            }
            if (box->closed) break;
            beast::error_code ec;
            // The long expiry stands for "until woken": enqueue and the closing paths cancel the
            // timer. No wake-up is lost, because on the single thread nothing runs between finding
            // the queue empty and starting the wait. Should the time run out, the loop just looks
            // again.
            box->wake->expires_after(std::chrono::hours(24));
            co_await box->wake->async_wait(asio::redirect_error(use_awaitable, ec));
        }
        box->writerDone = true;
        co_return;
    }

    // Call on the peer's thread only. If the writer is in the middle of a send, the cancel does
    // nothing and the writer finds the message on its next look at the queue.
    void enqueue(const std::shared_ptr<Outbox>& box, std::string bytes) {
        box->queue.push_back(std::move(bytes));
        box->wake->cancel();
    }

    asio::awaitable<void> answerHttp(PeerWebSocket& ws, const PeerWebSocket::Request& req) {
        if (!ws.servesPlainHttp()) co_return;
        // Without an http callback the answer stays 404 with an empty body.
        PeerWebSocket::Response res{http::status::not_found, req.version()};
        if (options_.http) {
            auto [status, body] = options_.http(std::string(req.target()), req.body());
            res.result(static_cast<http::status>(status));
            res.body() = body;
        }
        res.set(http::field::content_type, "application/json");
        res.keep_alive(false);
        // Sets the content length from the body, so the body has to be in place first.
        res.prepare_payload();
        beast::error_code ec;
        co_await ws.writeResponse(res, ec);
        ws.shutdownSocket();
        co_return;
    }

    // One connection: the TLS handshake when there is one, the upgrade (or
    // a plain request), the login result, the script, then echoes or answers.
    asio::awaitable<void> session(std::shared_ptr<PeerWebSocket> wsp) {
        PeerWebSocket& ws = *wsp;
        beast::error_code ec;
        co_await ws.handshake(ec);
        if (ec) co_return;
        beast::flat_buffer buffer;
        PeerWebSocket::Request req;
        co_await ws.readRequest(buffer, req, ec);
        if (ec) co_return;
        Upgrade up;
        for (const auto& f : req)
            up.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        auto get = [&](const char* name) { return std::string(req[name]); };
        if (!websocket::is_upgrade(req)) {
            co_await answerHttp(ws, req);
            co_return;
        }
        // A missing header reads as an empty string, so a request without a sign is refused before
        // any digest is compared.
        up.signOk =
            !get("sign").empty() && get("sign") == expectedSign(get("appId"), get("roleId"), get("signTime"));
        {
            std::lock_guard lk(mu_);
            // Recorded before the decision, so refused upgrades show up too, with signOk false.
            upgrades_.push_back(up);
        }
        if (!up.signOk || !websocket::is_upgrade(req)) {
            PeerWebSocket::Response res{http::status::unauthorized, req.version()};
            res.body() = "bad sign";
            res.prepare_payload();
            co_await ws.writeResponse(res, ec);
            co_return;
        }
        co_await ws.accept(req, ec);
        if (ec) co_return;

        protobuf::LoginResultPush login;
        login.mutable_result()->set_success(options_.loginSuccess);
        login.mutable_result()->set_opcode(options_.loginSuccess ? protobuf::LoginSuccess
                                                                 : protobuf::LoginFail_Auth);
        // A missing or non-numeric header gives 0 here and for the uid.
        login.set_appid(std::atoi(get("appId").c_str()));
        login.set_uid(std::atoll(get("roleId").c_str()));
        login.set_clientid("peer-" + std::to_string(port_));
        auto box = std::make_shared<Outbox>();
        box->wake = std::make_unique<asio::steady_timer>(ioc_);
        // Holds a plain reference to the socket. It stays valid because the session owns the
        // socket and takes the box out of boxes_ before it returns.
        box->drop = [&ws] { ws.closeSocket(); };
        boxes_.push_back(box);
        asio::co_spawn(ioc_, writer(wsp, box), asio::detached);
        // Queued before the box can get anything else, so the login result is the first message
        // the client sees.
        enqueue(box, envelope("LoginResultPush", login.SerializeAsString(), -1));
        // Sent bare, without an envelope around it.
        if (options_.garbageAfterLogin) enqueue(box, "\x0A\xFF\xFF\xFF\xFF\x0F garbage");
        // onLogin, when set, replaces the script. Client messages are not read until all these
        // steps have been queued.
        std::vector<Step> steps = options_.onLogin ? options_.onLogin() : options_.script;
        for (const auto& step : steps) {
            if (step.delay.count()) {
                // Draining first makes the delay count from when the earlier messages left the
                // queue; steps with no delay are queued back to back.
                co_await drain(box);
                co_await pause(step.delay);
            }
            enqueue(box, envelope(step.msgId, step.msgData, step.reqId));
        }
        if (options_.dropAfterScript || options_.closeAfterScript) co_await drain(box);
        if (options_.dropAfterScript) {
            ws.closeSocket();
            co_await finish(box);
            co_return;
        }
        if (options_.closeAfterScript) {
            box->closed = true;
            box->wake->cancel();
            // The writer finishes the message it is sending, so the close frame follows the last
            // whole message.
            co_await waitWriter(box);
            co_await ws.close(websocket::close_reason(websocket::close_code::normal, "peer closes"), ec);
            eraseBox(box);
            co_return;
        }
        for (;;) {
            beast::flat_buffer in;
            co_await ws.read(in, ec);
            if (ec) {
                {
                    std::lock_guard lk(mu_);
                    // A proper WebSocket close keeps the client's code and reason; a connection
                    // lost in another way is stored as -1 with the error text. Only this read loop
                    // records closes, so those made after the script do not appear.
                    if (ec == websocket::error::closed)
                        closes_.push_back({ws.reason().code, std::string(ws.reason().reason.c_str())});
                    else closes_.push_back({-1, ec.message()});
                    cv_.notify_all();
                }
                co_await finish(box);
                co_return;
            }
            std::string bytes = beast::buffers_to_string(in.data());
            protobuf::NetMsg msg;
            Received r;
            if (msg.ParseFromString(bytes)) r = {msg.msgid(), msg.msgdata(), msg.reqid()};
            else r = {"<garbage>", bytes, 0};
            {
                std::lock_guard lk(mu_);
                // Stored and announced before any answer is queued, so waitReceived may return
                // before the client has its reply.
                received_.push_back(r);
                cv_.notify_all();
            }
            // A respond callback rules out the echo even when it returns no steps. It runs on the
            // peer's thread with mu_ released, so it may call received(), but not dropAll() or
            // openSessions(), which wait for this same thread.
            if (options_.respond) {
                for (const auto& step : options_.respond(r.msgId, r.msgData, r.reqId)) {
                    if (step.delay.count()) {
                        co_await drain(box);
                        // The session reads nothing while it pauses, so the answer to a later
                        // message cannot overtake this one.
                        co_await pause(step.delay);
                    }
                    enqueue(box, envelope(step.msgId, step.msgData, step.reqId));
                }
            } else if (options_.echo) {
                if (options_.replyDelay.count()) {
                    co_await drain(box);
                    co_await pause(options_.replyDelay);
                }
                // Echoes the received bytes as they came, including those that did not parse.
                enqueue(box, bytes);
            }
        }
    }

    // Ends when the queue is empty or the box is closed. The message taken last may still be on
    // its way out; waitWriter covers that one.
    asio::awaitable<void> drain(std::shared_ptr<Outbox> box) {
        while (!box->queue.empty() && !box->closed) co_await pause(std::chrono::milliseconds(1));
        co_return;
    }
    asio::awaitable<void> waitWriter(std::shared_ptr<Outbox> box) {
        while (!box->writerDone) co_await pause(std::chrono::milliseconds(1));
        co_return;
    }
    // The box leaves boxes_ only after the writer has stopped, so openSessions counts a session
    // until its sending is over.
    asio::awaitable<void> finish(std::shared_ptr<Outbox> box) {
        box->closed = true;
        box->wake->cancel();
        co_await waitWriter(box);
        eraseBox(box);
        co_return;
    }
    void eraseBox(const std::shared_ptr<Outbox>& box) { boxes_.remove(box); }

    asio::awaitable<void> pause(std::chrono::milliseconds d) {
        asio::steady_timer t(ioc_, d);
        beast::error_code ec;
        co_await t.async_wait(asio::redirect_error(use_awaitable, ec));
        co_return;
    }

    // Splits a message into frames of at most fragmentBytes, or sends one frame when that is 0.
    // With 3 and a message of 7 bytes the frames hold 3, 3 and 1, and only the third is marked
    // last. The loop body runs at least once, so an empty message still goes out as one empty
    // final frame.
    asio::awaitable<bool> sendFragmented(PeerWebSocket& ws, const std::string& bytes) {
        beast::error_code ec;
        std::size_t step = options_.fragmentBytes ? options_.fragmentBytes : bytes.size();
        std::size_t off = 0;
        do {
            std::size_t n = std::min(step, bytes.size() - off);
            bool last = off + n == bytes.size();
            co_await ws.writeSome(last, asio::buffer(bytes.data() + off, n), ec);
            if (ec) co_return false;
            off += n;
        } while (off < bytes.size());
        co_return true;
    }

    Options options_;
    // Declared before the acceptor, the held sockets and the boxes with their timers, so that it
    // is destroyed after them.
    asio::io_context ioc_{1};
    std::shared_ptr<TlsServerContext> tlsContext_;
    tcp::acceptor acceptor_;
    std::list<tcp::socket> hung_;
    std::list<std::shared_ptr<Outbox>> boxes_; // open sessions; touched on the peer's thread only
    bool tls_ = false;
    std::uint16_t port_ = 0;
    // Guards upgrades_, received_, closes_ and connections_, which the peer's thread writes and
    // callers read.
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::vector<Upgrade> upgrades_;
    std::vector<Received> received_;
    std::vector<CloseSeen> closes_;
    int connections_ = 0;
    std::thread thread_;
};

ChatPeer::ChatPeer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
ChatPeer::~ChatPeer() = default;

// Needs no lock: the port is set before the thread starts and does not change.
std::uint16_t ChatPeer::port() const { return impl_->port_; }
std::string ChatPeer::url() const {
    return std::string(impl_->tls_ ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(impl_->port_) + "/";
}

std::vector<ChatPeer::Upgrade> ChatPeer::upgrades() const {
    std::lock_guard lk(impl_->mu_);
    return impl_->upgrades_;
}

std::vector<ChatPeer::Received> ChatPeer::received() const {
    std::lock_guard lk(impl_->mu_);
    return impl_->received_;
}

std::vector<ChatPeer::CloseSeen> ChatPeer::closes() const {
    std::lock_guard lk(impl_->mu_);
    return impl_->closes_;
}

int ChatPeer::connections() const {
    std::lock_guard lk(impl_->mu_);
    return impl_->connections_;
}

// Returns before anything is sent. The message goes to the sessions open when the posted work
// runs, not to those that join later.
void ChatPeer::push(const Step& step) {
    auto bytes = envelope(step.msgId, step.msgData, step.reqId);
    asio::post(impl_->ioc_, [this, bytes] {
        for (auto& b : impl_->boxes_)
            if (!b->closed) impl_->enqueue(b, bytes);
    });
}

// Waits until the sockets are closed, but not until the sessions have ended; openSessions may
// still count them for a moment. Calling it on the peer's thread would block forever.
void ChatPeer::dropAll() {
    std::promise<void> done;
    asio::post(impl_->ioc_, [this, &done] {
        for (auto& b : impl_->boxes_) b->drop();
        done.set_value();
    });
    done.get_future().wait();
}

// Counts sessions past the upgrade; hung connections and those still in a handshake have no box.
// The count is taken on the peer's thread, so that thread must not call this.
int ChatPeer::openSessions() const {
    std::promise<int> n;
    asio::post(impl_->ioc_, [this, &n] { n.set_value(static_cast<int>(impl_->boxes_.size())); });
    return n.get_future().get();
}

// Here n is the total since the peer started, not the number of new messages. False means the time
// ran out first.
bool ChatPeer::waitReceived(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lk(impl_->mu_);
    return impl_->cv_.wait_for(lk, timeout, [&] { return impl_->received_.size() >= n; });
}

// Returns at once if a close was recorded earlier, as the list is never cleared.
bool ChatPeer::waitClose(std::chrono::milliseconds timeout) const {
    std::unique_lock lk(impl_->mu_);
    return impl_->cv_.wait_for(lk, timeout, [&] { return !impl_->closes_.empty(); });
}

} // namespace zq::tools
