#include "platform/net/websocket_client.h"

#include "platform/net/websocket_message_joiner.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace zq::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

const char* toString(WebSocketState state) {
    switch (state) {
    case WebSocketState::None:
        return "None";
    case WebSocketState::Connecting:
        return "Connecting";
    case WebSocketState::Open:
        return "Open";
    case WebSocketState::CloseSent:
        return "CloseSent";
    case WebSocketState::CloseReceived:
        return "CloseReceived";
    case WebSocketState::Closed:
        return "Closed";
    case WebSocketState::Aborted:
        return "Aborted";
    }
    return "None";
}

namespace {
using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

std::string errorText(const beast::error_code& ec) {
    std::string text = ec.message();
    if (ec.category() == asio::error::get_ssl_category()) {
        char buf[256];
        ERR_error_string_n(static_cast<unsigned long>(ec.value()), buf, sizeof buf);
        text += " (";
        text += buf;
        text += ")";
    }
    return text + " [" + ec.category().name() + ":" + std::to_string(ec.value()) + "]";
}
// The threads of clients released from one of their own callbacks (handed
// over at the release). Such a thread cannot join itself, and left detached
// it could still be taking its client apart (TLS context and all) while the
// program ends and the TLS library cleans up its shared state beside it. So
// it is kept here and joined once it has ended: when the next client is made,
// and at the latest when the program ends. The list is first used after the TLS library has started, so
// the join at exit comes before that library's own exit clean-up. Every
// client holds the list, so a client still closing at exit (its close
// callback holds it) can still hand its thread over afterwards.
class EndedThreads {
public:
    static std::shared_ptr<EndedThreads> shared() {
        static const std::shared_ptr<EndedThreads> list = std::make_shared<EndedThreads>();
        // Made after the list, so it goes first at exit, while the list still stands.
        static const JoinAtExit joiner{list};
        return list;
    }
    ~EndedThreads() {
        // Only once no client is left; the last may be on its own thread here.
        for (auto& e : take(true)) {
            if (e.thread.get_id() == std::this_thread::get_id()) e.thread.detach();
            else e.thread.join();
        }
    }
    void add(std::thread thread, std::shared_ptr<std::atomic<bool>> done) {
        std::lock_guard lk(mu_);
        threads_.push_back({std::move(thread), std::move(done)});
    }
    // Joins the threads that have finished all they had to do; none waits on anything.
    void joinFinished() {
        for (auto& e : take(false)) e.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    struct JoinAtExit {
        std::shared_ptr<EndedThreads> list;
        ~JoinAtExit() {
            for (auto& e : list->take(true)) e.thread.join();
        }
    };
    std::vector<Entry> take(bool all) {
        std::vector<Entry> out;
        std::lock_guard lk(mu_);
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (all || it->done->load()) {
                out.push_back(std::move(*it));
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }
    std::mutex mu_;
    std::vector<Entry> threads_;
};
} // namespace

class WebSocketClient::Impl {
public:
    explicit Impl(WebSocketOptions options)
        : options_(std::move(options)), work_(asio::make_work_guard(ioc_)),
          sslContext_(ssl::context::tls_client), resolver_(ioc_), connectTimer_(ioc_),
          joiner_(options_.maxMessageBytes),
          buffer_(options_.readChunkBytes ? options_.readChunkBytes : 1024) {
        sslContext_.set_verify_mode(ssl::verify_peer);
        sslContext_.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                                ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code ec;
        if (options_.caFile.empty()) sslContext_.set_default_verify_paths(ec);
        else sslContext_.load_verify_file(options_.caFile, ec);
        if (ec) trustError_ = "cannot load trusted authorities: " + errorText(ec);
        // After the TLS library has started (see EndedThreads).
        endedThreads_ = EndedThreads::shared();
        endedThreads_->joinFinished();
    }

    ~Impl() {
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                endedThreads_->add(std::move(thread_), finished_);
            else thread_.join();
        }
    }

    static void start(const std::shared_ptr<Impl>& self) {
        // The thread keeps the object alive while it runs, so that a client
        // released from one of its own callbacks finishes that callback first.
        self->thread_ = std::thread([owner = self, finished = self->finished_]() mutable {
            owner->ioc_.run();
            owner.reset(); // the last owner may be this thread: the client ends here
            finished->store(true);
        });
    }

    void shutdown() {
        stopping_ = true;
        work_.reset();
        ioc_.stop();
        std::lock_guard lk(mu_);
        callbacks_ = {};
    }

    bool onOwnThread() const { return thread_.get_id() == std::this_thread::get_id(); }
    void join() {
        if (!thread_.joinable()) return;
        // Released from one of its own callbacks, the thread ends once that
        // callback returns; the list joins it then (see EndedThreads).
        if (onOwnThread()) endedThreads_->add(std::move(thread_), finished_);
        else thread_.join();
    }

    void connect(const WebSocketUrl& url, Headers headers, Callbacks callbacks) {
        asio::post(ioc_, [this, url, headers = std::move(headers),
                          callbacks = std::move(callbacks)]() mutable {
            WebSocketState s = state_.load();
            if (s == WebSocketState::Connecting || s == WebSocketState::Open) return;
            {
                std::lock_guard lk(mu_);
                callbacks_ = std::move(callbacks);
            }
            url_ = url;
            headers_ = std::move(headers);
            failed_ = false;
            closing_ = false;
            joiner_.clear();
            state_ = WebSocketState::Connecting;
            if (url_.secure) {
                if (!trustError_.empty()) return fail(trustError_);
                tls_ = std::make_unique<TlsWs>(ioc_, sslContext_);
                // SNI and the name check both use the host of the address.
                if (!SSL_set_tlsext_host_name(tls_->next_layer().native_handle(), url_.host.c_str()))
                    return fail("cannot set the TLS server name");
                tls_->next_layer().set_verify_callback(ssl::host_name_verification(url_.host));
            } else {
                plain_ = std::make_unique<PlainWs>(ioc_);
            }
            connectTimer_.expires_after(options_.connectTimeout);
            connectTimer_.async_wait([this](beast::error_code ec) {
                if (ec || state_.load() != WebSocketState::Connecting) return;
                resolver_.cancel();
                withStream([](auto& ws) { beast::get_lowest_layer(ws).socket().close(); });
                fail("connect timed out after " + std::to_string(options_.connectTimeout.count()) + " ms");
            });
            resolver_.async_resolve(url_.host, url_.port,
                                    [this](beast::error_code ec, tcp::resolver::results_type results) {
                                        if (ec) return fail("resolve failed: " + errorText(ec));
                                        withStream([&](auto& ws) { connectTcp(ws, results); });
                                    });
        });
    }

    void send(std::vector<std::uint8_t> message, std::function<void(const std::string&)> onError) {
        asio::post(ioc_, [this, message = std::move(message), onError = std::move(onError)]() mutable {
            if (state_.load() != WebSocketState::Open) {
                if (onError) onError("not open");
                return;
            }
            writes_.push_back({std::move(message), std::move(onError)});
            if (writes_.size() == 1) withStream([this](auto& ws) { writeNext(ws); });
        });
    }

    void close(std::uint16_t code, std::string reason, std::function<void(const std::string&)> onDone) {
        asio::post(ioc_, [this, code, reason = std::move(reason), onDone = std::move(onDone)]() mutable {
            closing_ = true;
            connectTimer_.cancel();
            if (state_.load() != WebSocketState::Open) {
                closeSocket(WebSocketState::Closed);
                if (onDone) onDone(state_.load() == WebSocketState::Closed ? "" : "not open");
                return;
            }
            state_ = WebSocketState::CloseSent;
            withStream([&](auto& ws) {
                ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                               [this, onDone = std::move(onDone)](beast::error_code ec) {
                                   closeSocket(WebSocketState::Closed);
                                   if (onDone) onDone(ec ? errorText(ec) : std::string());
                               });
            });
        });
    }

    void abort() {
        asio::post(ioc_, [this] {
            closing_ = true;
            connectTimer_.cancel();
            closeSocket(WebSocketState::Aborted);
        });
    }

    void post(std::function<void()> fn) {
        asio::post(ioc_, [this, fn = std::move(fn)] {
            if (!stopping_) fn();
        });
    }

    void postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
        asio::post(ioc_, [this, delay, fn = std::move(fn)]() mutable {
            auto it = timers_.emplace(timers_.end(), ioc_);
            it->expires_after(delay);
            it->async_wait([this, it, fn = std::move(fn)](beast::error_code ec) {
                timers_.erase(it);
                if (!ec && !stopping_) fn();
            });
        });
    }

    WebSocketState state() const { return state_.load(); }

private:
    struct PendingWrite {
        std::vector<std::uint8_t> bytes;
        std::function<void(const std::string&)> onError;
    };

    template <class Fn>
    void withStream(Fn&& fn) {
        if (tls_) fn(*tls_);
        else if (plain_) fn(*plain_);
    }

    template <class Ws>
    void connectTcp(Ws& ws, const tcp::resolver::results_type& results) {
        beast::get_lowest_layer(ws).async_connect(results, [this, &ws](beast::error_code ec,
                                                                       const tcp::endpoint&) {
            if (ec) return fail("connect failed: " + errorText(ec));
            if constexpr (std::is_same_v<Ws, TlsWs>) {
                ws.next_layer().async_handshake(ssl::stream_base::client, [this, &ws](beast::error_code hec) {
                    if (hec) return fail("TLS handshake failed: " + errorText(hec));
                    upgrade(ws);
                });
            } else {
                upgrade(ws);
            }
        });
    }

    template <class Ws>
    void upgrade(Ws& ws) {
        if (state_.load() != WebSocketState::Connecting) return;
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout t{};
        t.handshake_timeout = options_.connectTimeout;
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws.set_option(t);
        ws.read_message_max(options_.maxMessageBytes);
        ws.auto_fragment(false);
        ws.binary(true);
        ws.set_option(websocket::stream_base::decorator([headers = headers_](websocket::request_type& req) {
            for (const auto& [name, value] : headers) req.insert(name, value);
        }));
        ws.async_handshake(url_.hostHeader(), url_.target, [this, &ws](beast::error_code ec) {
            if (ec) return fail("upgrade failed: " + errorText(ec));
            if (state_.load() != WebSocketState::Connecting) return;
            connectTimer_.cancel();
            websocket::stream_base::timeout open{};
            open.handshake_timeout = options_.connectTimeout;
            open.idle_timeout = options_.keepAliveInterval * 2;
            open.keep_alive_pings = true;
            ws.set_option(open);
            state_ = WebSocketState::Open;
            invoke([](Callbacks& c) {
                if (c.onOpen) c.onOpen();
            });
            read(ws);
        });
    }

    template <class Ws>
    void read(Ws& ws) {
        ws.async_read_some(asio::buffer(buffer_), [this, &ws](beast::error_code ec, std::size_t n) {
            if (ec) {
                if (closing_ || stopping_) return;
                if (ec == websocket::error::closed) {
                    const auto& r = ws.reason();
                    state_ = WebSocketState::CloseReceived;
                    return fail("closed by the peer: " + std::to_string(r.code) + " " +
                                std::string(r.reason.c_str()));
                }
                return fail("receive failed: " + errorText(ec));
            }
            auto result =
                joiner_.append(std::span<const std::uint8_t>(buffer_.data(), n), ws.is_message_done());
            if (result == WebSocketMessageJoiner::Result::TooLarge)
                return fail("received message larger than " + std::to_string(options_.maxMessageBytes) +
                            " bytes");
            if (result == WebSocketMessageJoiner::Result::Complete) {
                std::vector<std::uint8_t> message = joiner_.message();
                joiner_.clear();
                invoke([&](Callbacks& c) {
                    if (c.onMessage) c.onMessage(std::move(message));
                });
            }
            if (state_.load() == WebSocketState::Open) read(ws);
        });
    }

    template <class Ws>
    void writeNext(Ws& ws) {
        ws.async_write(asio::buffer(writes_.front().bytes), [this, &ws](beast::error_code ec, std::size_t) {
            PendingWrite done = std::move(writes_.front());
            writes_.pop_front();
            if (ec && done.onError && !stopping_) done.onError(errorText(ec));
            if (ec && (state_.load() != WebSocketState::Open)) {
                for (auto& w : writes_)
                    if (w.onError && !stopping_) w.onError("not open");
                writes_.clear();
                return;
            }
            if (!writes_.empty()) writeNext(ws);
        });
    }

    void closeSocket(WebSocketState finalState) {
        resolver_.cancel();
        withStream([](auto& ws) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(ws).socket().close(ignored);
        });
        if (state_.load() != WebSocketState::None) state_ = finalState;
    }

    void fail(const std::string& text) {
        if (failed_ || closing_ || stopping_) return;
        failed_ = true;
        connectTimer_.cancel();
        closeSocket(WebSocketState::Aborted);
        state_ = WebSocketState::Aborted;
        invoke([&](Callbacks& c) {
            if (c.onFailure) c.onFailure(text);
        });
    }

    template <class Fn>
    void invoke(Fn&& fn) {
        if (stopping_) return;
        Callbacks c;
        {
            std::lock_guard lk(mu_);
            c = callbacks_;
        }
        fn(c);
    }

    WebSocketOptions options_;
    asio::io_context ioc_{1};
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    ssl::context sslContext_;
    std::string trustError_;
    tcp::resolver resolver_;
    asio::steady_timer connectTimer_;
    std::list<asio::steady_timer> timers_;
    std::unique_ptr<PlainWs> plain_;
    std::unique_ptr<TlsWs> tls_;
    WebSocketUrl url_;
    Headers headers_;
    WebSocketMessageJoiner joiner_;
    std::vector<std::uint8_t> buffer_;
    std::deque<PendingWrite> writes_;
    std::mutex mu_;
    Callbacks callbacks_;
    std::atomic<WebSocketState> state_{WebSocketState::None};
    std::atomic<bool> stopping_{false};
    bool failed_ = false;
    bool closing_ = false;
    std::shared_ptr<EndedThreads> endedThreads_;
    std::shared_ptr<std::atomic<bool>> finished_ = std::make_shared<std::atomic<bool>>(false);
    std::thread thread_;
};

WebSocketClient::WebSocketClient(WebSocketOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
    Impl::start(impl_);
}

WebSocketClient::~WebSocketClient() {
    // Joining keeps every callback from outliving the client. Released from
    // one of its own callbacks, the thread ends once that callback returns.
    impl_->shutdown();
    impl_->join();
}

void WebSocketClient::connect(const WebSocketUrl& url, Headers headers, Callbacks callbacks) {
    impl_->connect(url, std::move(headers), std::move(callbacks));
}

void WebSocketClient::send(std::vector<std::uint8_t> message,
                           std::function<void(const std::string&)> onWriteError) {
    impl_->send(std::move(message), std::move(onWriteError));
}

void WebSocketClient::close(std::uint16_t code, std::string reason,
                            std::function<void(const std::string&)> onDone) {
    impl_->close(code, std::move(reason), std::move(onDone));
}

void WebSocketClient::abort() { impl_->abort(); }
WebSocketState WebSocketClient::state() const { return impl_->state(); }
void WebSocketClient::post(std::function<void()> fn) { impl_->post(std::move(fn)); }
void WebSocketClient::postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
    impl_->postDelayed(delay, std::move(fn));
}

} // namespace zq::net
