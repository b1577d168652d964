/*
 * Carries out HTTP requests as coroutines on a component and hands each result to a callback. A
 * Send method starts the matching routine, which builds a request with the client's current
 * settings, suspends until the transport is done, logs a failure, fills in a response and calls
 * back. The text and post routines share completeText for that last part, while textures and bytes
 * fill in their own field. The client exists only from awake to onDestroy.
 */
#include "core/http/zq_http_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/net/download_handler_texture.h"
#include "resources/codec/utf8_text.h"

#include <stdexcept>

namespace zq {

void ZqHttpMgr::awake() {
    SetInstance(this);
    client_ = std::make_unique<HttpClient>(Engine::current());
    ZqEventMgr::Instance().Register(ZqEventType::HTTP_RESPONSE,
                                    EventObjectHandler::of(this, &ZqHttpMgr::HttpResponseHandler));
}

void ZqHttpMgr::onDestroy() {
    // The bus would otherwise keep calling into a freed component.
    ZqEventMgr::Instance().Unregister(ZqEventType::HTTP_RESPONSE,
                                      EventObjectHandler::of(this, &ZqHttpMgr::HttpResponseHandler));
    // From here on client() throws.
    client_.reset();
}

HttpClient& ZqHttpMgr::client() {
    if (!client_) throw std::logic_error("ZqHttpMgr: no HTTP client (the component is not awake)");
    return *client_;
}

void ZqHttpMgr::HttpResponseHandler(const Value&) {}

void ZqHttpMgr::SendHttpRequestGetText(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    startRoutine(GetText(msgType, std::move(url), std::move(callback)));
}

void ZqHttpMgr::SendHttpRequestGetTexture(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    startRoutine(GetTexture(msgType, std::move(url), std::move(callback)));
}

void ZqHttpMgr::SendHttpRequestGetBytes(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    startRoutine(GetBytes(msgType, std::move(url), std::move(callback)));
}

void ZqHttpMgr::SendHttpRequestPost(std::int32_t msgType, std::string url, std::string postData,
                                    HttpRspDelegate callback) {
    // The string argument selects the JSON overload of Post; a map would select the form one.
    startRoutine(Post(msgType, std::move(url), std::move(postData), std::move(callback)));
}

// References are enough here because this runs without suspending, while the calling routine's
// frame holds all three.
void ZqHttpMgr::completeText(std::int32_t msgType, const HttpRequest& req, const HttpRspDelegate& callback) {
    const bool ok = req.isSuccess();
    // A missing page logs "404 : HTTP/1.1 404 Not Found"; without any HTTP status the number is 0.
    if (!ok) EngineLog::instance().error(std::to_string(req.responseCode()) + " : " + req.error());
    ZqHttpResponse rsp;
    rsp.msgType = msgType;
    rsp.isSuccess = ok;
    // A server may send bytes that are not valid UTF-8, so the text is repaired before it reaches
    // the callback. After a failure the content is the error text and not the body.
    rsp.content = ok ? toValidUtf8(req.text()) : req.error();
    // A null callback is allowed: the request still runs and its failure is still logged.
    if (callback) callback(rsp);
}

// The parameters are taken by value because they must live in the coroutine's frame; a reference
// to the caller's string could dangle once the routine suspends.
Routine ZqHttpMgr::GetText(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    auto req = HttpRequest::Get(std::move(url), client().settings());
    // The local req keeps the request alive across the suspension, so its result can be read
    // afterwards.
    co_await client().send(req);
    completeText(msgType, *req, callback);
}

Routine ZqHttpMgr::Post(std::int32_t msgType, std::string url, std::string postData,
                        HttpRspDelegate callback) {
    auto req = HttpRequest::PostJson(std::move(url), postData, client().settings());
    co_await client().send(req);
    completeText(msgType, *req, callback);
}

Routine ZqHttpMgr::Post(std::int32_t msgType, std::string url, std::map<std::string, std::string> data,
                        HttpRspDelegate callback) {
    auto req = HttpRequest::PostForm(std::move(url), data, client().settings());
    co_await client().send(req);
    completeText(msgType, *req, callback);
}

Routine ZqHttpMgr::GetTexture(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    // This request comes with a DownloadHandlerTexture, which the static cast below relies on; a
    // plain Get must not be used in its place.
    auto req = HttpRequest::GetTexture(std::move(url), client().settings());
    co_await client().send(req);
    if (!req->isSuccess()) EngineLog::instance().error(req->error());
    ZqHttpResponse rsp;
    rsp.msgType = msgType;
    // This is also false when the download worked but the image could not be decoded.
    rsp.isSuccess = req->isSuccess();
    // Null after a failure: nothing was decoded.
    rsp.texture = std::static_pointer_cast<DownloadHandlerTexture>(req->downloadHandler())->texture();
    if (callback) callback(rsp);
}

Routine ZqHttpMgr::GetBytes(std::int32_t msgType, std::string url, HttpRspDelegate callback) {
    auto req = HttpRequest::Get(std::move(url), client().settings());
    co_await client().send(req);
    if (!req->isSuccess()) EngineLog::instance().error(req->error());
    ZqHttpResponse rsp;
    rsp.msgType = msgType;
    rsp.isSuccess = req->isSuccess();
    // Whatever arrived, also after a failure (an error page's body, say).
    rsp.bytes = req->downloadHandler()->data();
    if (callback) callback(rsp);
}

} // namespace zq
