/*
 * Passes login, account, survey and tracking requests to SDKInterface and turns login and binding
 * answers into JSON text for the caller's callback. A login begins in TryAutoLogin, which takes a
 * token out of the login data and logs in with it, or in LoginByChannel; a successful answer with
 * a result goes through OnLoginSuccess before the caller sees it. Parsing helpers throw
 * UnexpectedShape, and guardedAnswer turns that into a failure answer, so code that uses them on
 * an answer belongs inside such a guard. Settings, the user id and the crash report flag are
 * statics accessed without locking.
 */
#include "sdk/sdk_agent.h"

#include "platform/base/log.h"
#include "sdk/json_tool.h"
#include "sdk/sdk_interface.h"
#include "sdk/sdk_java_names.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <stdexcept>

namespace zq::PXSDK {

using SDKFramework::SDKInterface;
using json = nlohmann::ordered_json;

// Has no value until OnLoginSuccess has read a user id, which keeps "nobody logged in yet"
// distinct from an empty id.
std::optional<std::string> SDKAgent::UserID;
std::string SDKAgent::afConversionData;
std::string SDKAgent::afAttributionData;
bool SDKAgent::IsFirebaseAvailable = false;
bool SDKAgent::crashReportStarted_ = false;
AndroidJavaObject SDKAgent::engActivity_;
Ref<WebViewObject> SDKAgent::webView_;
// Filled on the first Settings() call or by SetSettings, whichever comes first.
std::optional<SDKSettings> SDKAgent::settings_;

namespace {

// Used where the reason for a failure is not passed on. Being JSON with a code member, it can be
// parsed by the caller like the other answers.
const std::string kFailure = R"({"code":-1})";

// The answer's shape is not the one a handler reads.
struct UnexpectedShape : std::runtime_error {
    UnexpectedShape() : std::runtime_error("unexpected answer shape") {}
};

json parse(const std::string& text) {
    // The false argument makes malformed text come back as a discarded value instead of a library
    // exception, so bad syntax and a wrong shape end in the same UnexpectedShape.
    auto j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw UnexpectedShape();
    return j;
}

json parseObject(const std::string& text) {
    auto j = parse(text);
    if (!j.is_object()) throw UnexpectedShape();
    return j;
}

// The reference points into obj, so obj must outlive it; callers keep the parsed document in a
// local for that reason.
const json& member(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) throw UnexpectedShape();
    return *it;
}

// A JSON value's text: a string as it is, a number in decimal.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    throw UnexpectedShape();
}

// Accepts the whole text or nothing: "42" gives 42, while "", "42a", "+42", " 42" and a number
// outside the range of int throw.
int decimal(const std::string& text) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) throw UnexpectedShape();
    return v;
}

std::int64_t integerOf(const json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
    throw UnexpectedShape();
}

// Runs a handler's body; an answer it cannot read gives one line naming the
// handler (the answer may carry tokens, so never its text) and the failure.
template <class Body>
void guardedAnswer(const char* handler, const SDKAgent::TextCallback& deliver, Body&& body) {
    // The catch covers everything body does, including an exception derived from std::exception
    // that the caller's own callback throws from inside it. Handlers that wrap their callback with
    // once() then do not call it a second time.
    try {
        body();
    } catch (const std::exception&) {
        EngineLog::instance().error(std::string("SDKAgent.") + handler +
                                    ": an answer of an unexpected shape");
        deliver(kFailure);
    }
}

// A callback that runs at most once.
SDKAgent::TextCallback once(SDKAgent::TextCallback callback) {
    // The flag is shared because std::function and the nested handlers copy this callable; a plain
    // bool would give each copy its own count.
    auto done = std::make_shared<bool>(false);
    return [callback = std::move(callback), done](const std::string& text) {
        // The flag is set before the call, so a callback that throws or re-enters is still counted
        // as having run.
        if (*done) return;
        *done = true;
        if (callback) callback(text);
    };
}

} // namespace

const SDKSettings& SDKAgent::Settings() {
    // The package is read at most once while a value is held, and not at all if SetSettings ran
    // first. The returned reference sees later SetSettings values and ends with ResetForTests.
    if (!settings_) settings_ = SDKSettings::LoadFromPackage();
    return *settings_;
}

void SDKAgent::SetSettings(SDKSettings settings) { settings_ = std::move(settings); }

void SDKAgent::ResetForTests() {
    UserID.reset();
    afConversionData.clear();
    afAttributionData.clear();
    IsFirebaseAvailable = false;
    crashReportStarted_ = false;
    engActivity_ = AndroidJavaObject();
    webView_.reset();
    settings_.reset();
}

// One appId supplies three fields: the text goes to appId and projectId, its number to gameID.
// Likewise cloudId is sent both as a number and, in decimal, as spaceName.
void SDKAgent::SetSDKInfo() {
    const SDKSettings& s = Settings();
    SDKFramework::SDKInitInfo info;
    info.appId = s.appId;
    info.projectId = s.appId;
    std::int32_t gameId = 0;
    // The result is not checked: "123" gives 123, "12ab" gives 12, and text without leading digits
    // or out of range leaves 0.
    std::from_chars(s.appId.data(), s.appId.data() + s.appId.size(), gameId);
    info.gameID = gameId;
    info.clientIdInt = s.clientIdInt;
    info.clientId = s.clientId;
    info.cloudId = s.cloudId;
    info.spaceName = std::to_string(s.cloudId);
    info.surveyHttpUrl = s.surveyHttpUrl;
    info.surveyTcpUrl = s.surveyTcpUrl;
    info.enableSurvey = s.enableSurvey;
    info.enableDebug = s.enableDebug;
    SDKInterface::SetSDKInfo(&info);
}

void SDKAgent::AgreePrivacy() { SDKInterface::AgreePrivacy(); }
void SDKAgent::InitSDK() { SDKInterface::InitSDK(); }

// The names cross over here: the text id comes from GetClientIdString, the integer id from
// GetClientId.
void SDKAgent::GetClientId(TextCallback callback) { SDKInterface::GetClientIdString(std::move(callback)); }
void SDKAgent::GetClientIdInt(IntCallback callback) { SDKInterface::GetClientId(std::move(callback)); }
void SDKAgent::GetAppId(TextCallback callback) { SDKInterface::GetAppId(std::move(callback)); }
void SDKAgent::GetGameId(TextCallback callback) { SDKInterface::GetGameId(std::move(callback)); }
void SDKAgent::GetCloudId(TextCallback callback) { SDKInterface::GetCloudId(std::move(callback)); }

void SDKAgent::TryAutoLogin(TextCallback callback) {
    // One deliver serves both the login data handler and the nested token handler, so the caller
    // gets at most one answer from the whole chain.
    auto deliver = once(std::move(callback));
    SDKInterface::GetLoginData([deliver](int code, const std::string& text) {
        guardedAnswer("TryAutoLogin", deliver, [&] {
            if (code != 0 || text.empty()) {
                deliver(kFailure);
                return;
            }
            json logins = parse(text);
            // Login data may be an array or an object keyed by anything; the first entry wins.
            // ordered_json keeps the text's order, so {"b":{...},"a":{...}} picks b, where a
            // sorted object would pick a. The pointer is valid only while logins lives, hence the
            // token is copied out before the next request.
            const json* first = nullptr;
            if (logins.is_array() && !logins.empty()) first = &logins.front();
            else if (logins.is_object() && !logins.empty()) first = &logins.begin().value();
            else if (!logins.is_array() && !logins.is_object()) throw UnexpectedShape();
            // An empty container means there is nothing to log in with, so it fails without the
            // log line that an unreadable shape produces.
            if (!first) {
                deliver(kFailure);
                return;
            }
            if (!first->is_object()) throw UnexpectedShape();
            std::string token = textOf(member(*first, "token"));
            if (token.empty()) {
                deliver(kFailure);
                return;
            }
            SDKInterface::LoginByToken(token, [deliver](int code2, const std::string& answer) {
                // A second guard is needed because this answer can arrive after the outer handler
                // has returned, when the outer try block no longer covers it.
                guardedAnswer("TryAutoLogin", deliver, [&] {
                    if (code2 != 0) {
                        // Built through the library so that quotes in the message are escaped.
                        // dump() throws on invalid UTF-8, and the guard then delivers the plain
                        // failure.
                        json failure = json::object();
                        failure["code"] = -1;
                        failure["msg"] = answer;
                        deliver(failure.dump());
                        return;
                    }
                    json obj = parseObject(answer);
                    // OnLoginSuccess runs first: if it rejects the answer, the caller gets a
                    // failure instead of a result. On success only the result member is delivered,
                    // whereas an answer with just a code is passed on whole.
                    if (auto r = obj.find("result"); r != obj.end()) {
                        OnLoginSuccess(answer);
                        deliver(r->dump());
                    } else if (obj.contains("code")) {
                        deliver(answer);
                    }
                });
            });
        });
    });
}

void SDKAgent::LoginByChannel(const std::string& clientId, TextCallback callback) {
    SDKInterface::LoginByType(clientId, [callback](int code, const std::string& text) {
        // Capturing by reference is fine because deliver is used only during this handler's run;
        // the outer lambda holds its own copy of callback.
        auto deliver = [&](const std::string& t) {
            if (callback) callback(t);
        };
        guardedAnswer("LoginByChannel", deliver, [&] {
            json obj = parseObject(text);
            if (code != 0) {
                // A failure with code 4, or with no code, leaves the login alone; other integer
                // codes log out first. A code that is not an integer throws, so the caller gets
                // the generic failure instead of the text.
                if (auto c = obj.find("code"); c != obj.end() && integerOf(*c) != 4)
                    SDKInterface::LoginOut(true);
                deliver(text);
                return;
            }
            if (auto r = obj.find("result"); r != obj.end()) {
                OnLoginSuccess(text);
                deliver(r->dump());
            } else if (obj.contains("code")) {
                deliver(text);
            }
        });
    });
}

void SDKAgent::BindAccountWithChannel(const std::string& sdkUserId, const std::string& clientId,
                                      TextCallback callback) {
    SDKFramework::BindAccountInfo info;
    info.typeChannelName = clientId;
    info.uId = sdkUserId;
    auto deliver = once(std::move(callback));
    SDKInterface::BindAccount(SDKFramework::JsonTool::Object2Json(info),
                              [deliver](int code, const std::string& text) {
                                  guardedAnswer("BindAccountWithChannel", deliver, [&] {
                                      // Unlike LoginByChannel, each failed bind logs out and the
                                      // SDK's text is not forwarded. A success must carry result,
                                      // otherwise member() throws and the guard reports failure.
                                      if (code != 0) {
                                          SDKInterface::LoginOut(true);
                                          deliver(kFailure);
                                          return;
                                      }
                                      json obj = parseObject(text);
                                      deliver(member(obj, "result").dump());
                                  });
                              });
}

// The argument is ignored, since LoginOut is not told which account to leave.
void SDKAgent::LogoutAccount(const std::string&) { SDKInterface::LoginOut(true); }

void SDKAgent::UpdateLoginServer(const std::string& serverUrl) { SDKInterface::UpdateServer(serverUrl); }

// Throws UnexpectedShape unless result holds userId and jwttoken, so call it inside guardedAnswer.
// A userId of 1001 or "1001" is accepted alike, but it must fit an int for the survey user.
void SDKAgent::OnLoginSuccess(const std::string& loginInfo) {
    json obj = parseObject(loginInfo);
    const json& result = member(obj, "result");
    if (!result.is_object()) throw UnexpectedShape();
    std::string userId = textOf(member(result, "userId"));
    UserID = userId;
    GASetUserId(userId);
    SDKFramework::SurveyUser user;
    user.userId = decimal(userId);
    user.jwtToken = textOf(member(result, "jwttoken"));
    SDKInterface::SurveyUserInfo(&user);
    if (crashReportStarted_) AndroidJavaClass(JavaNames::kCrashReportClass).CallStatic("setUserId", userId);
}

void SDKAgent::IdentityAuthenticate(const std::string& identityNumber, const std::string& name,
                                    TextCallback successCallback, TextCallback failCallback) {
    SDKFramework::SurveyInfo info;
    info.citizenId = identityNumber;
    info.playerName = name;
    // The text is handed over unparsed, so no guard is needed; code 0 selects the success
    // callback, and either callback may be empty.
    SDKInterface::Survey(&info, [successCallback, failCallback](int code, const std::string& text) {
        const TextCallback& cb = code == 0 ? successCallback : failCallback;
        if (cb) cb(text);
    });
}

void SDKAgent::RegisterAddictionInfoListener(TextCallback callback) {
    // There is a single slot, so registering again replaces the previous listener. The wrapper
    // keeps the slot callable even when the given callback is empty.
    SDKInterface::s_RefreshSurveyCallBack = [callback](const std::string& text) {
        if (callback) callback(text);
    };
}

void SDKAgent::RefreshAddictionInfo() { SDKInterface::RefreshSurveyInfo(); }

void SDKAgent::GATrack(const std::string& eventType, const std::string& eventName,
                       const GASDK::ParamsBuilder* params) {
    SDKFramework::GATrackInfo info;
    info.eventType = eventType;
    info.logEventKey = eventName;
    // A null params leaves jsonInfo at its default. The builder is read here and now, so the
    // caller keeps ownership and may discard it afterwards.
    if (params) info.jsonInfo = params->ToJson();
    SDKInterface::GATrack(&info);
}

void SDKAgent::GAProfileTrack(const std::string& profileType, const GASDK::ParamsBuilder* params) {
    SDKFramework::GAProfileTrackInfo info;
    info.profileType = profileType;
    if (params) info.jsonInfo = params->ToJson();
    SDKInterface::GAProfileTrack(&info);
}

void SDKAgent::GASetUserId(const std::string& userId) { SDKInterface::GASetUserId(userId); }

void SDKAgent::HWSubContractGAProfile() {
    // Goes straight to the Java class, bypassing SDKInterface, as the crash report user id does.
    AndroidJavaClass(JavaNames::kSubContractClass).CallStatic("gaProfileTrackId");
}

} // namespace zq::PXSDK
