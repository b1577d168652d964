/*
 * Runs HTTP requests and local file reads side by side, a step per frame. send builds a Transfer
 * and returns its operation; poll advances the transfers, and the libcurl callbacks pass headers,
 * body bytes and progress into the Transfer and its download handler. finishCurl or stepLocal
 * picks the outcome, finish copies it into the request, and the operation is completed last.
 * Completion runs callers' code that may re-enter the client, which is why recording a result and
 * completing the operation are separate steps.
 */
#include "platform/net/http_client.h"

#include <strings.h>

#include "platform/engine/engine.h"
#include "platform/net/local_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace zq {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl wants its global set-up once per process before any handle exists.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

const char* reasonPhrase(long code) {
    switch (code) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

// "HTTP/1.1 404 Not Found" as the server said it; a status line without a
// reason (HTTP/2 has none) gets the standard one.
std::string statusText(const std::string& statusLine, long code) {
    std::string line = statusLine;
    if (line.empty()) line = "HTTP " + std::to_string(code);
    std::size_t spaces = static_cast<std::size_t>(std::count(line.begin(), line.end(), ' '));
    const char* reason = reasonPhrase(code);
    if (spaces < 2 && *reason) line += std::string(" ") + reason;
    return line;
}

// detail is libcurl's error buffer, empty when it had nothing to add. TLS failures append it
// because their causes vary; the other listed errors use a fixed text without it.
std::string connectionErrorText(CURLcode c, const char* detail) {
    switch (c) {
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve proxy";
    case CURLE_OPERATION_TIMEDOUT:
        return "Request timeout";
    case CURLE_GOT_NOTHING:
        return "Received no data in response";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return "Connection dropped before the response was complete";
    case CURLE_SEND_ERROR:
        return "Failed to send the request";
    case CURLE_TOO_MANY_REDIRECTS:
        return "Too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "Unsupported protocol";
    case CURLE_URL_MALFORMAT:
        return "Malformed address";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return std::string("Unable to complete SSL connection") +
               (detail && *detail ? std::string(": ") + detail : "");
    default:
        return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(c));
    }
}

} // namespace

// One request under way. libcurl keeps this object's address for its callbacks and the private
// pointer, so it lives behind a unique_ptr and must not move while the easy handle exists; the
// list may reorder the pointers freely.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> req;
    std::shared_ptr<HttpOperation> op;
    double timeout = 0;
    // The time-out counts from here. Headers, body bytes and changes in progress each push it
    // forward, so it limits silence and not the total duration.
    Clock::time_point lastActivity = Clock::now();
    bool finished = false;
    bool begun = false;   // the handler's begin ran
    bool refused = false; // the handler refused the body
    bool httpsRedirectsOnly = false;
    std::uint64_t received = 0;
    std::string startError; // fails at the next poll

    // Network transfers.
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    curl_off_t dlTotal = 0, dlNow = 0, ulTotal = 0, ulNow = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Local files.
    bool local = false;
    std::string path;
    std::ifstream file;
    std::uint64_t fileSize = 0;

    // The easy handle leaves the multi handle before it is cleaned up, as libcurl requires, and
    // the header list goes last because the easy handle refers to it until then.
    ~Transfer() {
        if (easy) {
            if (multi) curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        if (headers) curl_slist_free_all(headers);
    }

    // Called by libcurl for each piece of body. Returning fewer bytes than it was given makes
    // libcurl stop with a write error; refused lets finishCurl tell the handler's refusal from
    // other write errors. Without a handler the bytes are counted and dropped.
    static size_t onWrite(char* p, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t len = size * n;
        t->lastActivity = Clock::now();
        t->received += len;
        const auto& h = t->req->downloadHandler();
        if (!h) return len;
        // begin waits for the first piece, since the length and the encoding are known only once
        // the headers are in. For a body with no bytes finishCurl calls begin instead.
        if (!t->begun) {
            t->begun = true;
            curl_off_t length = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // A compressed answer announces the length of what is on the wire, not of
            // the body the handler sees: for it the length is not known.
            for (const auto& [name, value] : t->responseHeaders)
                if (strcasecmp(name.c_str(), "Content-Encoding") == 0 && !value.empty() &&
                    strcasecmp(value.c_str(), "identity") != 0)
                    length = -1;
            if (!h->begin(length)) {
                t->refused = true;
                return 0;
            }
        }
        if (!h->receive(reinterpret_cast<const std::uint8_t*>(p), len)) {
            t->refused = true;
            return 0;
        }
        return len;
    }

    // Gets one header line at a time, not NUL-terminated. "Content-Type: text/html" is stored as
    // "Content-Type" and "text/html"; repeated names stay separate entries, and the blank line
    // that ends the headers has no colon and is skipped.
    static size_t onHeader(char* p, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t len = size * n;
        t->lastActivity = Clock::now();
        std::string_view line(p, len);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // Each response of a redirect chain (and a 100 Continue) starts afresh.
            t->statusLine = std::string(line);
            t->responseHeaders.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
            t->responseHeaders.emplace_back(std::string(name), std::string(value));
        }
        return len;
    }

    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow) {
        auto* t = static_cast<Transfer*>(self);
        // libcurl calls this even when nothing has moved, so only a change in the counters counts
        // as activity; otherwise a stalled transfer would never time out.
        if (dlNow != t->dlNow || ulNow != t->ulNow) t->lastActivity = Clock::now();
        t->dlTotal = dlTotal;
        t->dlNow = dlNow;
        t->ulTotal = ulTotal;
        t->ulNow = ulNow;
        return 0;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Owned here alone, so a weak_ptr to it expires when the client is destroyed; poll uses that
    // to notice.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    bool closing = false;
};

HttpClient::HttpClient(Engine& engine, HttpSettings settings)
    : engine_(engine), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("HTTP: cannot create the transfer set");
    system_ = engine_.playerLoop().addSystem(Phase::FrameBegin, "http", [this] { poll(); });
}

HttpClient::~HttpClient() {
    // The engine's player loop is touched only if that engine is still the current one.
    if (Engine::tryCurrent() == &engine_) engine_.playerLoop().removeSystem(system_);
    // Set before any completion runs, since a callback may call send again; that request then ends
    // at once and does not join the list.
    impl_->closing = true;
    std::vector<std::shared_ptr<HttpOperation>> ops;
    for (auto& t : impl_->transfers) {
        if (!t->finished) finish(*t, HttpResult::ConnectionError, "Request aborted");
        ops.push_back(t->op);
    }
    // Transfers go first: their destructors take the easy handles out of the multi handle, which
    // has to exist for that.
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
    // Nobody waits for ever on a request that can no longer end.
    for (auto& op : ops) op->complete();
}

std::shared_ptr<HttpOperation> HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) throw std::invalid_argument("HTTP: no request to send");
    if (request->sent_) throw std::logic_error("HTTP: a request is sent once");
    request->sent_ = true;
    auto op = std::make_shared<HttpOperation>(request);
    auto t = std::make_unique<Transfer>();
    t->req = request;
    t->op = op;
    t->timeout = request->timeoutSeconds() > 0 ? request->timeoutSeconds() : settings_.timeoutSeconds;
    const std::string& url = request->url();
    if (impl_->closing) {
        finish(*t, HttpResult::ConnectionError, "Request aborted");
        op->complete();
        return op;
    }
    if (isLocalUrl(url)) {
        t->local = true;
        const auto& app = engine_.application();
        std::string package =
            settings_.packageFolder.empty() ? app.streamingAssetsPath : settings_.packageFolder;
        std::vector<std::string> roots = settings_.localRoots;
        if (roots.empty()) roots = {app.persistentDataPath, app.streamingAssetsPath};
        LocalPath where = resolveLocalUrl(url, package, roots);
        // Failures found here go into startError and are reported by the next poll, so the caller
        // holds the operation before it completes.
        if (request->method() != "GET") t->startError = "Local files can only be read";
        else if (!where.error.empty()) t->startError = where.error;
        else {
            t->path = where.path;
            t->file.open(t->path, std::ios::binary | std::ios::ate);
            if (!t->file) t->startError = "Cannot open local file";
            else {
                t->fileSize = static_cast<std::uint64_t>(t->file.tellg());
                t->file.seekg(0);
            }
        }
    } else if (startsWithNoCase(url, "http://") && settings_.schemes == HttpSchemeRule::HttpsOnly) {
        t->startError = "Plain http is not allowed";
    } else if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        startCurl(*t);
    } else {
        t->startError = "Unsupported protocol";
    }
    impl_->transfers.push_back(std::move(t));
    return op;
}

// Configures an easy handle and adds it to the multi handle; poll then drives it. On failure it
// sets startError and leaves the clean-up to the Transfer's destructor.
void HttpClient::startCurl(Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) {
        t.startError = "Cannot create a transfer";
        return;
    }
    t.easy = e;
    const HttpRequest& r = *t.req;
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A redirect may keep the scheme or raise it to https, never lower it
    // where the rule says so: an https request must not end on plain http.
    const bool httpsOnly = settings_.schemes == HttpSchemeRule::HttpsOnly;
    // Under NoDowngrade an https request may be redirected to https only, while an http one may go
    // to http or https. finishCurl uses the flag to word the error.
    t.httpsRedirectsOnly =
        httpsOnly || (settings_.schemes == HttpSchemeRule::NoDowngrade && startsWithNoCase(r.url(), "https://"));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, httpsOnly ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t.httpsRedirectsOnly ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
    curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
    // Floored at 1 ms because libcurl reads 0 as its own default: 0.0004 s is 0.4 ms and would be
    // cut to 0.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, t.timeout * 1000)));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    const std::string& m = r.method();
    if (m == "GET" && !r.hasBody()) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // COPYPOSTFIELDS below makes libcurl send a POST, and CUSTOMREQUEST puts the real method
        // name on it: a PUT with a body goes out as PUT. A DELETE without a body sets only the
        // name.
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
        if (r.hasBody() || m == "POST") {
            // The size first: the body may hold NUL bytes. Copied, so the
            // request's text may change while the transfer runs.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body().data());
        }
    }
    for (const auto& [name, value] : r.requestHeaders()) {
        // "Name;" is how libcurl sends a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // The peer gets the body at once rather than after a 100-continue round trip.
    if (r.hasBody()) t.headers = curl_slist_append(t.headers, "Expect:");
    // A name with nothing after its colon, as in "Expect:", removes the header libcurl would add
    // itself. libcurl does not copy the list, so it stays in t until the easy handle is gone.
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        t.startError = "Cannot start the transfer";
        return;
    }
    // Set only once the handle has been added, so the destructor does not try to remove one that
    // never was.
    t.multi = impl_->multi;
}

void HttpClient::poll() {
    Impl& im = *impl_;
    int running = 0;
    curl_multi_perform(im.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(im.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // This only marks the transfer finished; its handle stays in the multi handle until the
        // list is trimmed below, after all messages are read.
        if (t && !t->finished) finishCurl(*t, msg->data.result);
    }
    const auto now = Clock::now();
    for (auto& t : im.transfers) {
        if (t->finished) continue;
        if (!t->startError.empty()) {
            finish(*t, HttpResult::ConnectionError, t->startError);
            continue;
        }
        if (t->local) stepLocal(*t);
        else copyProgress(*t);
        // With a 10 s limit, a download that gets a byte every 9 s goes on, and one silent for
        // longer than 10 s ends here.
        if (!t->finished && std::chrono::duration<double>(now - t->lastActivity).count() > t->timeout)
            finish(*t, HttpResult::ConnectionError, "Request timeout");
    }
    // Completion runs callers' code, which may send more requests or even
    // destroy this client; so the finished transfers leave the list first.
    std::vector<std::shared_ptr<HttpOperation>> done;
    // Stable, so transfers that end in the same frame complete in the order they were sent.
    auto keep = std::stable_partition(im.transfers.begin(), im.transfers.end(),
                                      [](const std::unique_ptr<Transfer>& t) { return !t->finished; });
    for (auto it = keep; it != im.transfers.end(); ++it) done.push_back((*it)->op);
    im.transfers.erase(keep, im.transfers.end());
    std::weak_ptr<int> alive = im.alive;
    for (auto& op : done) {
        op->complete();
        // A callback may have destroyed the client and impl_ with it, so no member is touched
        // after this.
        if (alive.expired()) return;
    }
}

// Ends a running request at once rather than at the next poll. A null, unknown or already finished
// operation is ignored, so a late abort does not change its result.
void HttpClient::abort(const std::shared_ptr<HttpOperation>& op) {
    if (!op) return;
    auto& list = impl_->transfers;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->op == op; });
    if (it == list.end() || (*it)->finished) return;
    // Taken out of the list first and destroyed before complete, so the callback meets a
    // consistent list and the easy handle is already released.
    std::unique_ptr<Transfer> t = std::move(*it);
    list.erase(it);
    finish(*t, HttpResult::ConnectionError, "Request aborted");
    t.reset();
    op->complete();
}

// downloaded_ counts body bytes after decoding, while the ratio uses libcurl's own counts; the two
// can differ for compressed bodies. An unknown total gives 0; 50 of 200 bytes gives 0.25.
void HttpClient::copyProgress(Transfer& t) {
    HttpRequest& r = *t.req;
    r.downloaded_ = t.received;
    r.downloadProgress_ =
        t.dlTotal > 0 ? std::min(1.0f, static_cast<float>(t.dlNow) / static_cast<float>(t.dlTotal)) : 0;
    r.uploadProgress_ =
        t.ulTotal > 0 ? std::min(1.0f, static_cast<float>(t.ulNow) / static_cast<float>(t.ulTotal)) : 0;
    t.op->setProgress(r.downloadProgress_);
}

// Reads at most one chunk per poll, so a big file is spread over frames: 250 bytes with a chunk of
// 100 take three polls, and an empty file finishes in the first without a read.
void HttpClient::stepLocal(Transfer& t) {
    const auto& h = t.req->downloadHandler();
    if (!t.begun) {
        t.begun = true;
        if (h && !h->begin(static_cast<std::int64_t>(t.fileSize))) {
            finish(t, HttpResult::DataProcessingError, h->error());
            return;
        }
    }
    std::uint64_t remaining = t.fileSize > t.received ? t.fileSize - t.received : 0;
    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(remaining, settings_.localChunkBytes));
    if (want > 0) {
        std::vector<std::uint8_t> buf(want);
        t.file.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(want));
        std::size_t got = static_cast<std::size_t>(t.file.gcount());
        // The file gave nothing although fileSize promised more, for example because it was
        // shortened after it was opened.
        if (got == 0) {
            finish(t, HttpResult::ConnectionError, "Cannot read local file");
            return;
        }
        t.received += got;
        t.lastActivity = Clock::now();
        if (h && !h->receive(buf.data(), got)) {
            finish(t, HttpResult::DataProcessingError, h->error());
            return;
        }
    }
    HttpRequest& r = *t.req;
    r.downloaded_ = t.received;
    r.downloadProgress_ =
        t.fileSize > 0 ? static_cast<float>(static_cast<double>(t.received) / static_cast<double>(t.fileSize))
                       : 0;
    t.op->setProgress(r.downloadProgress_);
    if (t.received < t.fileSize) return;
    if (h && !h->complete()) {
        finish(t, HttpResult::DataProcessingError, h->error());
        return;
    }
    finish(t, HttpResult::Success, {});
}

// Chooses the result, and the order matters: the handler's refusal first, since libcurl reports it
// merely as a write error, then transport errors, then the HTTP status, and the handler's complete
// only for a good answer.
void HttpClient::finishCurl(Transfer& t, int codeValue) {
    auto code = static_cast<CURLcode>(codeValue);
    HttpRequest& r = *t.req;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto& h = r.downloadHandler();
    if (code == CURLE_WRITE_ERROR && t.refused && h) {
        finish(t, HttpResult::DataProcessingError, h->error());
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && t.httpsRedirectsOnly) {
        finish(t, HttpResult::ConnectionError, "Refused a redirect from https to another scheme");
    } else if (code != CURLE_OK) {
        finish(t, HttpResult::ConnectionError, connectionErrorText(code, t.errorBuffer));
    } else if (status >= 400) {
        // The error page's body went to the handler as it arrived and stays readable, but complete
        // is not called for it.
        finish(t, HttpResult::ProtocolError, statusText(t.statusLine, status));
    } else if (h && ((!t.begun && !h->begin(0)) || !h->complete())) {
        // With no body bytes onWrite never ran begin, so the condition above calls it with 0
        // before complete.
        finish(t, HttpResult::DataProcessingError, h->error());
    } else {
        finish(t, HttpResult::Success, {});
    }
}

// Records the outcome and marks the transfer finished without completing the operation, which is
// left to the callers. They make sure it is not finished already, because a second call would
// replace the result and the headers already moved out.
void HttpClient::finish(Transfer& t, HttpResult result, std::string error) {
    HttpRequest& r = *t.req;
    if (t.easy) {
        // Also for a transfer ended by the time-out: what had arrived stays readable.
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.responseCode_ = status;
        r.responseHeaders_ = std::move(t.responseHeaders);
        copyProgress(t);
    }
    r.result_ = result;
    r.error_ = std::move(error);
    r.downloaded_ = t.received;
    t.finished = true;
}

// Includes transfers that failed in send and wait for the next poll to report it.
std::size_t HttpClient::activeCount() const { return impl_->transfers.size(); }

} // namespace zq
