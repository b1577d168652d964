/*
 * Builds a signed POST for one chat message, hands it to a replaceable transport and turns the
 * reply into a translation. Translate gets the URL and body from CreateReq, and ReadReply maps the
 * answer to text, an empty string or no value. The settings sit in one State behind a mutex;
 * requests copy what they need and release the lock before the transport runs, so a callback may
 * call the setters without deadlock. Until Init has run, requests are signed with the default app
 * id and user id -1.
 */
#include "chat/client/message_translate.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/util/c_util.h"
#include "core/http/zq_http_mgr.h"
#include "core/json/fast_json.h"
#include "platform/net/download_handler_buffer.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"

#include <mutex>
#include <vector>

namespace zq::parlo {

namespace {
struct TranslateInfo {
    std::string text;
    std::string sourLangCode;
    bool success = false;
    bool cached = false;
    ZQ_JSON_RECORD(TranslateInfo, text, sourLangCode, success, cached)
};
struct RespData {
    std::string code;
    // Optional, to tell a reply without data, which counts as a failed request, from an empty
    // list, which gives an empty translation.
    std::optional<std::vector<TranslateInfo>> data;
    ZQ_JSON_RECORD(RespData, code, data)
};

struct State {
    std::mutex mu;
    std::string baseUrl = "https://translate.chat.invalid/translate";
    std::int32_t appId = 666666;
    std::int64_t userId = -1;
    // While this is empty, Translate falls back to httpLayer.
    MessageTranslate::Transport transport;
};
State& state() {
    static State s;
    return s;
}

// For " hi\n" the first kept index is 1 and the last is 2, so substr(1, 2) gives "hi". Text of
// nothing but whitespace gives an empty string.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

void httpLayer(const std::string& url, const std::string& body,
               std::function<void(MessageTranslate::Reply)> done) {
    auto* mgr = ZqHttpMgr::Instance();
    if (!mgr) {
        // Runs the callback before httpLayer returns, so callers must not hold a lock that the
        // callback needs.
        done({0, "", "no HTTP service"});
        return;
    }
    auto req = std::make_shared<HttpRequest>("POST", url);
    req->setBody(body);
    req->setRequestHeader("Content-Type", "text/plain; charset=utf-8");
    req->setDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    auto op = mgr->client().send(req);
    // The lambda holds the request, so its result can still be read on completion. A connection
    // error is passed on as status 0 with a text, the form ReadReply takes for no answer; an HTTP
    // error keeps its status and body.
    op->onCompleted([req, done](AsyncOperation&) {
        if (req->result() == HttpResult::ConnectionError) done({0, "", req->error()});
        else done({req->responseCode(), req->text(), req->isSuccess() ? "" : req->error()});
    });
}
} // namespace

void MessageTranslate::Init(std::int32_t appId, std::int64_t userId, Language) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.appId = appId;
    s.userId = userId;
}

void MessageTranslate::SetBaseUrl(std::string url) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.baseUrl = std::move(url);
}

void MessageTranslate::SetTransport(Transport t) {
    auto& s = state();
    std::lock_guard lk(s.mu);
    s.transport = std::move(t);
}

void MessageTranslate::Reset() {
    auto& s = state();
    std::lock_guard lk(s.mu);
    // These values repeat the initial ones in State, and the two places must change together.
    s.baseUrl = "https://translate.chat.invalid/translate";
    s.appId = 666666;
    s.userId = -1;
    s.transport = {};
}

std::pair<std::string, std::string> MessageTranslate::CreateReq(const std::string& message, Language target) {
    return CreateReq(message, target, CUtil::GetCurrentTimeStrampMs());
}

std::pair<std::string, std::string> MessageTranslate::CreateReq(const std::string& message, Language target,
                                                                std::int64_t nowMs) {
    // All three are copied under one lock, so the URL and signature cannot mix old and new ids if
    // Init runs meanwhile.
    std::string base;
    std::int32_t appId;
    std::int64_t userId;
    {
        auto& s = state();
        std::lock_guard lk(s.mu);
        base = s.baseUrl;
        appId = s.appId;
        userId = s.userId;
    }
    auto t = std::to_string(nowMs);
    // The service checks this exact form: md5(md5(appId + userId) + t).
    auto sign = CUtil::MD5String(CUtil::MD5String(std::to_string(appId) + std::to_string(userId)) + t);
    // The time in the URL must be the one that was signed. With app id 9, user id 42 and time
    // 1000, the inner hash covers "942", the outer one covers that digest followed by "1000", and
    // the query starts with a=9&t=1000.
    auto url = base + "?a=" + std::to_string(appId) + "&t=" + t + "&s=" + sign;
    JsonOptions o;
    // The message and language go through the serializer, which quotes and escapes them; the ids
    // are plain numbers and are joined in directly.
    auto body = "{\"appId\":" + std::to_string(appId) + ",\"userId\":" + std::to_string(userId) +
                ",\"tarLang\":" + FastJson::Serialize(LanguageLowerName(target), o) + ",\"texts\":[" +
                FastJson::Serialize(trim(message), o) + "],\"auto\":0}";
    ChatLog::Debug(body);
    return {url, body};
}

std::optional<std::string> MessageTranslate::ReadReply(const Reply& r) {
    try {
        // Only status 0 reports the transport's own text. A 404 with an error text goes on to the
        // next check and is logged as "HTTP status 404".
        if (!r.error.empty() && r.status == 0) throw std::runtime_error(r.error);
        if (r.status < 200 || r.status > 299)
            throw std::runtime_error("HTTP status " + std::to_string(r.status));
        auto resp = FastJson::Deserialize<RespData>(r.body, JsonOptions{});
        if (!resp.data) throw std::runtime_error("reply without data");
        // The data check comes first, so a refusal without data counts as a failure, while a
        // refusal with data gives an empty string.
        if (resp.code != "suc") return std::string();
        return resp.data->empty() ? std::string() : resp.data->front().text;
    } catch (const std::exception& e) {
        ChatLog::Debug(std::string("Parlo translate failed: ") + e.what());
        ChatLog::Warning("Parlo translation request failed");
        return std::nullopt;
    }
}

void MessageTranslate::Translate(const std::string& message, Done done) {
    auto user = SettingInfo::GetUserInfo();
    // The target language is read for each message; without a user record it is ZH_CN.
    auto [url, body] = CreateReq(message, user ? user->language : Language::ZH_CN);
    ChatLog::Debug("Parlo translate" + url);
    Transport t;
    {
        auto& s = state();
        std::lock_guard lk(s.mu);
        t = s.transport;
    }
    if (!t) t = httpLayer;
    t(url, body, [done](Reply r) {
        if (done) done(ReadReply(r));
    });
}

} // namespace zq::parlo
