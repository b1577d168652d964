#include "platform/net/websocket_client.h"

#include "platform/net/websocket_message_joiner.h"
#include "platform/net/websocket_stream.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zq::net {

namespace asio = boost::asio;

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

// The TLS client contexts of the process, one per set of trusted
// authorities: reading a CA bundle takes tens of milliseconds, too much for
// every client, reconnect and script restart. Each is made by the first
// wss:// connect that needs it, on that client's network thread, and kept
// for the process; plain ws:// never makes one. A set that fails to load is
// tried again at the next connect.
} // namespace

class WebSocketClient::Impl {
public:
    explicit Impl(WebSocketOptions options)
        : options_(std::move(options)), work_(asio::make_work_guard(ioc_)), connectTimer_(ioc_),
          joiner_(options_.maxMessageBytes),
          buffer_(options_.readChunkBytes ? options_.readChunkBytes : 1024) {
        // Both lists start after the TLS library (see EndedThreads), whether
        // or not this client ever makes a TLS stream, and the contexts before
        // the ended threads, whose join at exit then comes first.
        startTlsClientContexts();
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
                std::string trustError;
                if (!tls_) tls_ = sharedTlsClientContext(options_.caFile, trustError);
                if (!tls_) return fail(trustError);
                stream_ = makeTlsWebSocketStream(ioc_, *tls_);
            } else {
                stream_ = makePlainWebSocketStream(ioc_);
            }
            connectTimer_.expires_after(options_.connectTimeout);
            connectTimer_.async_wait([this](const boost::system::error_code& ec) {
                if (ec || state_.load() != WebSocketState::Connecting) return;
                stream_->shutdown();
                fail("connect timed out after " + std::to_string(options_.connectTimeout.count()) + " ms");
            });
            stream_->open(url_, headers_, options_.connectTimeout, options_.maxMessageBytes,
                          [this, stream = stream_.get()](const std::string& error) {
                              if (stream != stream_.get()) return;
                              if (!error.empty()) return fail(error);
                              if (state_.load() != WebSocketState::Connecting) return;
                              connectTimer_.cancel();
                              stream_->keepAlive(options_.connectTimeout, options_.keepAliveInterval * 2);
                              state_ = WebSocketState::Open;
                              invoke([](Callbacks& c) {
                                  if (c.onOpen) c.onOpen();
                              });
                              read();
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
            if (writes_.size() == 1) writeNext();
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
            stream_->close(code, reason, [this, onDone = std::move(onDone)](const std::string& error) {
                closeSocket(WebSocketState::Closed);
                if (onDone) onDone(error);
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
            it->async_wait([this, it, fn = std::move(fn)](const boost::system::error_code& ec) {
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

    void read() {
        stream_->readSome(buffer_, [this, stream = stream_.get()](const WebSocketStream::ReadResult& r) {
            // A connection replaced by a newer one ends with an aborted read
            // that must not fail its successor.
            if (stream != stream_.get()) return;
            if (!r.error.empty()) {
                if (closing_ || stopping_) return;
                if (r.closedByPeer) state_ = WebSocketState::CloseReceived;
                return fail(r.error);
            }
            auto result =
                joiner_.append(std::span<const std::uint8_t>(buffer_.data(), r.bytes), r.messageDone);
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
            if (state_.load() == WebSocketState::Open) read();
        });
    }

    void writeNext() {
        stream_->write(writes_.front().bytes, [this](const std::string& error) {
            PendingWrite done = std::move(writes_.front());
            writes_.pop_front();
            if (!error.empty() && done.onError && !stopping_) done.onError(error);
            if (!error.empty() && (state_.load() != WebSocketState::Open)) {
                for (auto& w : writes_)
                    if (w.onError && !stopping_) w.onError("not open");
                writes_.clear();
                return;
            }
            if (!writes_.empty()) writeNext();
        });
    }

    void closeSocket(WebSocketState finalState) {
        if (stream_) stream_->shutdown();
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
    std::shared_ptr<TlsClientContext> tls_; // the process's, from the first wss:// connect on
    asio::steady_timer connectTimer_;
    std::list<asio::steady_timer> timers_;
    std::shared_ptr<WebSocketStream> stream_;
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
std::size_t WebSocketClient::tlsContextsMade() { return tlsClientContextsMade(); }
void WebSocketClient::post(std::function<void()> fn) { impl_->post(std::move(fn)); }
void WebSocketClient::postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
    impl_->postDelayed(delay, std::move(fn));
}

} // namespace zq::net
