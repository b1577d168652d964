/*
 * Builds the requests that an HttpClient later sends, and holds the header rules they share. Each
 * factory creates a request, fills in headers and body where the method needs them, and attaches a
 * download handler whose caps come from the given settings; nothing is sent here. Request and
 * response headers are plain lists searched by one helper, so both lookups ignore letter case in
 * the same way. Form bodies go through urlEncode, which keeps separators inside a name or value
 * from being read as field boundaries.
 */
#include "platform/net/http_request.h"

#include "platform/net/download_handler_audio_clip.h"
#include "platform/net/download_handler_buffer.h"
#include "platform/net/download_handler_texture.h"
#include "platform/net/http_settings.h"

#include <stdexcept>

namespace zq {

namespace {

// Folds only A to Z, so the outcome does not depend on the locale; bytes outside ASCII must match
// exactly.
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool hasLineBreak(std::string_view s) {
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end at
    // that NUL and only CR and LF would be found.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Returns a copy of the first match. If the list holds the same name twice, the later value is not
// reported.
std::optional<std::string> findHeader(const std::vector<std::pair<std::string, std::string>>& list,
                                      std::string_view name) {
    for (const auto& [k, v] : list)
        if (equalNoCase(k, name)) return v;
    return std::nullopt;
}

} // namespace

const char* httpResultName(HttpResult r) {
    switch (r) {
    case HttpResult::InProgress:
        return "InProgress";
    case HttpResult::Success:
        return "Success";
    case HttpResult::ConnectionError:
        return "ConnectionError";
    case HttpResult::ProtocolError:
        return "ProtocolError";
    case HttpResult::DataProcessingError:
        return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators. As the switch has no default, a compiler
    // can warn when a new enumerator lacks a name.
    return "?";
}

HttpRequest::HttpRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, const HttpSettings& s) {
    auto r = std::make_shared<HttpRequest>("GET", std::move(url));
    r->setDownloadHandler(std::make_shared<DownloadHandlerBuffer>(s.maxBodyBytes));
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::GetTexture(std::string url, const HttpSettings& s) {
    auto r = std::make_shared<HttpRequest>("GET", std::move(url));
    r->setDownloadHandler(
        std::make_shared<DownloadHandlerTexture>(s.maxImageBytes, s.maxImageDimension, s.maxImagePixels));
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::GetAudioClip(std::string url, const HttpSettings& s) {
    auto r = std::make_shared<HttpRequest>("GET", std::move(url));
    r->setDownloadHandler(std::make_shared<DownloadHandlerAudioClip>(s.maxAudioBytes));
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostJson(std::string url, std::string_view json,
                                                   const HttpSettings& s) {
    auto r = std::make_shared<HttpRequest>("POST", std::move(url));
    r->setRequestHeader("Content-Type", "application/json;charset=utf-8");
    // Copies the text, so the caller's view need not outlive this call. The text is not checked
    // for being valid JSON.
    r->setBody(std::string(json));
    r->setDownloadHandler(std::make_shared<DownloadHandlerBuffer>(s.maxBodyBytes));
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url,
                                                   const std::map<std::string, std::string>& fields,
                                                   const HttpSettings& s) {
    auto r = std::make_shared<HttpRequest>("POST", std::move(url));
    std::string body;
    for (const auto& [k, v] : fields) {
        // The separator test works even for an empty name, since every field adds at least "=".
        // Fields follow the map's key order: a="1 2", b="&" gives "a=1%202&b=%26". An empty map
        // still sets a body, of length zero.
        if (!body.empty()) body.push_back('&');
        body += urlEncode(k);
        body.push_back('=');
        body += urlEncode(v);
    }
    r->setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    r->setBody(std::move(body));
    r->setDownloadHandler(std::make_shared<DownloadHandlerBuffer>(s.maxBodyBytes));
    return r;
}

void HttpRequest::setRequestHeader(std::string name, std::string value) {
    // Checks run before the list is touched, so a refused header leaves the request unchanged. A
    // colon is refused in the name because it ends the name on the wire, but is allowed in the
    // value.
    if (name.empty() || hasLineBreak(name) || name.find(':') != std::string::npos || hasLineBreak(value))
        throw std::invalid_argument("bad header: " +
                                    (hasLineBreak(name) ? std::string("(name with a line break)") : name));
    for (auto& [k, v] : headers_)
        if (equalNoCase(k, name)) {
            // A replaced header keeps its place and the spelling of its first name; only the value
            // changes.
            v = std::move(value);
            return;
        }
    headers_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpRequest::requestHeader(std::string_view name) const {
    return findHeader(headers_, name);
}

std::optional<std::string> HttpRequest::responseHeader(std::string_view name) const {
    return findHeader(responseHeaders_, name);
}

std::string urlEncode(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Reading bytes as unsigned keeps the shift below in range for 0x80 and up: 0xE9 gives indexes
    // 14 and 9, hence "%E9". As a negative char it would index outside kHex.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace zq
