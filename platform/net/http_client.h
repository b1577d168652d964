#pragma once
#include "platform/engine/player_loop.h"
#include "platform/engine/routine.h"
#include "platform/net/http_request.h"
#include "platform/net/http_settings.h"

#include <memory>

namespace zq {

class Engine;

// The awaitable side of a sent request: done when the request is.
class HttpOperation : public AsyncOperation {
public:
    explicit HttpOperation(std::shared_ptr<HttpRequest> r) : request_(std::move(r)) {}
    const std::shared_ptr<HttpRequest>& request() const { return request_; }

private:
    std::shared_ptr<HttpRequest> request_;
};

// Runs HTTP(S) requests without ever blocking a frame: transfers advance in
// one non-blocking step per frame, from a system in the engine's FrameBegin
// phase, so an operation that completes is seen by the routines awaiting it
// in the same frame. Local addresses ("file://", "jar:file://...!/assets/")
// are read from disk in slices, also once a frame. Certificates and host
// names are verified; only http and https are spoken, and redirects follow
// the settings' scheme rule.
// Main thread only. Requests still running when the client goes end as
// connection errors "Request aborted".
class HttpClient {
public:
    explicit HttpClient(Engine& engine, HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpSettings& settings() { return settings_; }
    const HttpSettings& settings() const { return settings_; }

    // Starts the request; it completes in a later frame's FrameBegin, never
    // inside this call (also when it fails at once). A request is sent once.
    std::shared_ptr<HttpOperation> send(std::shared_ptr<HttpRequest> request);

    // Ends a request still running as a connection error "Request aborted"
    // and lets go of its connection; its operation is done when this
    // returns. Nothing for a request that has ended or another client's.
    void abort(const std::shared_ptr<HttpOperation>& op);

    // One step of every transfer; the player loop calls it once a frame.
    void poll();
    std::size_t activeCount() const;

private:
    struct Impl;
    struct Transfer;
    void startCurl(Transfer& t);
    void stepLocal(Transfer& t);
    void finishCurl(Transfer& t, int code);
    void finish(Transfer& t, HttpResult result, std::string error);
    void copyProgress(Transfer& t);

    Engine& engine_;
    HttpSettings settings_;
    std::unique_ptr<Impl> impl_;
    PlayerLoop::SystemId system_ = 0;
};

} // namespace zq
