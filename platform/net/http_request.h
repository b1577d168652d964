#pragma once
#include "platform/net/download_handler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {

struct HttpSettings;

// How a finished request ended.
enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,     // no answer: refused, unresolved, TLS refused, timed out, dropped
    ProtocolError,       // the server answered with a status of 400 or more
    DataProcessingError, // the answer arrived but its handler refused it (too large, not an image ...)
};
const char* httpResultName(HttpResult r);

// One HTTP request and, once an HttpClient has run it, its outcome. Built on
// the main thread, sent once, read after its operation is done.
class HttpRequest {
public:
    HttpRequest(std::string method, std::string url);

    // GET with a buffering handler.
    static std::shared_ptr<HttpRequest> Get(std::string url, const HttpSettings& s);
    // GET whose body is decoded as an image / a WAV sound (see the handlers).
    static std::shared_ptr<HttpRequest> GetTexture(std::string url, const HttpSettings& s);
    static std::shared_ptr<HttpRequest> GetAudioClip(std::string url, const HttpSettings& s);
    // POST of JSON text as "application/json;charset=utf-8"; an empty text is an empty body.
    static std::shared_ptr<HttpRequest> PostJson(std::string url, std::string_view json,
                                                 const HttpSettings& s);
    // POST of URL-encoded form fields ("application/x-www-form-urlencoded").
    static std::shared_ptr<HttpRequest>
    PostForm(std::string url, const std::map<std::string, std::string>& fields, const HttpSettings& s);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }

    // Replaces a header of the same name (letter case aside). Names and values
    // holding CR, LF or NUL are refused (std::invalid_argument): they would
    // let a value start headers of its own.
    void setRequestHeader(std::string name, std::string value);
    std::optional<std::string> requestHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return headers_; }

    void setBody(std::string body) {
        body_ = std::move(body);
        hasBody_ = true;
    }
    bool hasBody() const { return hasBody_; }
    const std::string& body() const { return body_; }

    void setDownloadHandler(std::shared_ptr<DownloadHandler> h) { handler_ = std::move(h); }
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return handler_; }

    // Seconds without any byte moving before the request fails; 0: the client's setting.
    double timeoutSeconds() const { return timeout_; }
    void setTimeoutSeconds(double s) { timeout_ = s; }

    // Outcome.
    bool isDone() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    bool isSuccess() const { return result_ == HttpResult::Success; }
    // Empty on success; else what went wrong, e.g. "HTTP/1.1 404 Not Found".
    const std::string& error() const { return error_; }
    // The last response's status (0 when none arrived, and for local files).
    long responseCode() const { return responseCode_; }
    std::optional<std::string> responseHeader(std::string_view name) const;
    // 0..1; 0 while the length is unknown, 1 once done.
    float downloadProgress() const { return isDone() ? 1.0f : downloadProgress_; }
    std::uint64_t downloadedBytes() const { return downloaded_; }
    float uploadProgress() const { return isDone() ? 1.0f : uploadProgress_; }
    // The handler's body as text ("" without a handler).
    std::string text() const { return handler_ ? handler_->text() : std::string(); }

private:
    friend class HttpClient;
    std::string method_;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    bool hasBody_ = false;
    std::shared_ptr<DownloadHandler> handler_;
    double timeout_ = 0;
    bool sent_ = false;

    HttpResult result_ = HttpResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    float downloadProgress_ = 0;
    float uploadProgress_ = 0;
    std::uint64_t downloaded_ = 0;
};

// "a b&c" -> "a%20b%26c": every byte but the unreserved ones escaped.
std::string urlEncode(std::string_view s);

} // namespace zq
