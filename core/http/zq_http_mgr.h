#pragma once
#include "core/common/component_instance.h"
#include "core/http/zq_http_response.h"
#include "platform/base/value.h"
#include "platform/engine/component.h"
#include "platform/net/http_client.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

// The scripts' HTTP service: each request runs as a routine on this component,
// so it never holds a frame up, and ends by calling the caller's callback once,
// on the main thread. Failures come back only as isSuccess false (plus one
// engine error line), never as errors raised to the caller. Requests carry
// the client's time-out (HttpSettings::timeoutSeconds, 60 s unless changed
// through client().settings()).
class ZqHttpMgr : public Component, public ComponentInstance<ZqHttpMgr> {
public:
    const char* typeName() const override { return "ZqHttpMgr"; }
    void awake() override;
    void onDestroy() override;

    // Each starts its routine and returns at once.
    void SendHttpRequestGetText(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    void SendHttpRequestGetTexture(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    void SendHttpRequestGetBytes(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    void SendHttpRequestPost(std::int32_t msgType, std::string url, std::string postData,
                             HttpRspDelegate callback);

    Routine GetText(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    Routine GetTexture(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    Routine GetBytes(std::int32_t msgType, std::string url, HttpRspDelegate callback);
    // JSON text as "application/json;charset=utf-8"; reply as text.
    Routine Post(std::int32_t msgType, std::string url, std::string postData, HttpRspDelegate callback);
    // URL-encoded form fields; reply as text. Nothing in the client starts it.
    Routine Post(std::int32_t msgType, std::string url, std::map<std::string, std::string> data,
                 HttpRspDelegate callback);

    // Registered for HTTP_RESPONSE (1081); the event carries nothing this service needs.
    void HttpResponseHandler(const Value& param);

    // The transport, made at creation; its settings hold the time-out and caps.
    HttpClient& client();

private:
    void completeText(std::int32_t msgType, const HttpRequest& req, const HttpRspDelegate& callback);
    std::unique_ptr<HttpClient> client_;
};

} // namespace zq
