/*
 * Carries the game's account, analytics, survey, notification and clipboard requests to static
 * methods of one Java class. Init comes first and finds out whether that class is present, InitSDK
 * then starts the SDK, and Dispose ends it. Requests without an answer go through plainCall, those
 * with one through callbackCall, which hands Java a proxy around the callback; both log failures
 * instead of throwing. The Call family sends generic key and value requests as JSON, and the flags
 * and the class reference are static, shared by all callers.
 */
#include "sdk/sdk_adapter.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "sdk/android_call_back.h"
#include "sdk/json_tool.h"
#include "sdk/sdk_call_back_listener.h"

#include <charconv>
#include <stdexcept>

namespace zq::SDKFramework {

// Three separate steps: isTestInit_ says that Init has run, isRePackage_ that it found the Java
// class, isInit_ that InitSDK has been called and Dispose has not followed yet.
bool SDKAdapter::isInit_ = false;
bool SDKAdapter::isTestInit_ = false;
bool SDKAdapter::isRePackage_ = false;
Ref<SDKCallBackListener> SDKAdapter::s_callBackListener;
std::optional<AndroidJavaClass> SDKAdapter::androidInterface;

namespace {

EngineLog& log() { return EngineLog::instance(); }

// Without a running engine the platform is unknown and counts as not mobile, so Init then does
// nothing and can be called again later.
bool isMobile() {
    Engine* e = Engine::tryCurrent();
    if (!e) return false;
    const std::string& p = e->application().platform;
    return p == "Android" || p == "IPhonePlayer";
}

bool isAndroid() {
    Engine* e = Engine::tryCurrent();
    return e && e->application().platform == "Android";
}

// A decimal integer, whole text; throws for anything else.
int decimal(const std::string& text) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand: "+5"
    // gives 5.
    if (b != e && *b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, v);
    // Three ways to fail: no number or one too large for an int (ec is set), text left over after
    // the number, as in "12x" where ptr stops at the x, and an empty text.
    if (ec != std::errc() || ptr != e || b == e)
        throw std::invalid_argument("the answer is not a decimal integer");
    return v;
}

// The argument for Java methods that take one text but need no data from the caller.
const Value kBlank(" ");

} // namespace

void SDKAdapter::Init() {
    // Runs once per process on a mobile platform; a second call would otherwise create a second
    // listener object.
    if (!isMobile() || isTestInit_) return;
    log().info("SDKAdapter Init");
    bool found = false;
    if (isAndroid()) {
        // Looking the class up is the test itself: a throw means that the class is missing and is
        // only logged. On other mobile platforms the lookup is skipped, so found stays false and
        // InitSDK will do nothing.
        try {
            AndroidJavaClass::Find(kInterfaceClass);
            found = true;
        } catch (const std::exception& e) {
            log().info(std::string("TestIsRePackage") + e.what());
        }
    }
    isRePackage_ = found;
    log().info(std::string("isRePackage:") + (found ? "True" : "False"));
    isTestInit_ = true;
    // The listener is created whether or not the class was found. Its object carries a fixed name,
    // and what it receives goes to OnSDKCallBack.
    auto& obj = GameObject::create(c_callBackObjectName);
    auto& listener = obj.addComponent<SDKCallBackListener>();
    listener.sdkCallBack = &SDKAdapter::OnSDKCallBack;
    s_callBackListener = Ref<SDKCallBackListener>(&listener);
}

void SDKAdapter::InitSDK() {
    // Relies on Init: before it has run, or when the class was missing, the flag is false and
    // nothing is started.
    if (!isRePackage_) return;
    isInit_ = true;
    plainCall("InitWithEng", kBlank);
}

void SDKAdapter::Dispose() {
    if (!isInit_) return;
    // Java is told first, while the adapter still counts as started. It receives
    // {"ModuleName":"Dispose"}.
    Call({{"ModuleName", "Dispose"}});
    if (auto* l = s_callBackListener.get()) {
        // Unhooked before the object is destroyed, so the listener no longer leads to
        // OnSDKCallBack. The reference may already be empty if the object went away earlier, hence
        // the test.
        l->sdkCallBack = nullptr;
        destroy(l->gameObject());
    }
    s_callBackListener.reset();
    isInit_ = false;
}

// Clears the static state so that a test can start from the beginning. It makes no Java call and
// does not destroy the listener's object.
void SDKAdapter::ResetForTests() {
    isInit_ = false;
    isTestInit_ = false;
    isRePackage_ = false;
    s_callBackListener.reset();
    androidInterface.reset();
}

bool SDKAdapter::ensureInterface() {
    // A class once found is kept, also across Dispose. A lookup that finds nothing leaves the
    // optional empty, so the next call tries again. A lookup that throws passes the exception on,
    // so callers do this inside their try block.
    if (!androidInterface) androidInterface = AndroidJavaClass::Find(kInterfaceClass);
    return androidInterface.has_value();
}

void SDKAdapter::plainCall(const char* method, const Value& arg) {
    try {
        if (ensureInterface()) {
            // Written before the call is made, so it records the attempt; when the call throws,
            // the error line below follows it.
            log().info(std::string("SDKAdapter Call Success ->") + method);
            androidInterface->CallStatic(method, arg);
        } else {
            log().error("com.SDKAdapter.Interface can not find Error ");
        }
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter CallFunction Error ") + e.what());
    }
}

void SDKAdapter::callbackCall(const char* method, const Value& arg, EngCallBack callback, bool keep) {
    // Declared outside the try block so that the handler can still reach it. It stays null when
    // the failure came before the proxy was made, or when the class was not found; in the latter
    // case the callback is dropped without being called.
    std::shared_ptr<AndroidCallBack> proxy;
    try {
        if (ensureInterface()) {
            proxy = std::make_shared<AndroidCallBack>(std::move(callback), keep);
            log().info(std::string("SDKAdapter Call Success ->") + method);
            // Java gets a shared pointer to the base type, so the proxy can outlive this function
            // while the answer is pending.
            androidInterface->CallStatic(method, arg, std::shared_ptr<AndroidJavaProxy>(proxy));
        } else {
            log().error("com.SDKAdapter.Interface can not find Error ");
        }
    } catch (const std::exception& e) {
        // No answer will come for a call that threw: its helper would wait
        // for ever.
        if (proxy) proxy->destroyHelper();
        log().error(std::string("SDKAdapter CallFunction Error ") + e.what());
    }
}

// Adapts a callback that wants only the text: the answer's code is dropped, so such a callback
// cannot tell success from failure by it.
EngCallBack SDKAdapter::fromText(EngCallBackText callback) {
    return [callback = std::move(callback)](int, const std::string& text) {
        if (callback) callback(text);
    };
}

EngCallBack SDKAdapter::fromInt(EngCallBackInt callback) {
    return [callback = std::move(callback)](int, const std::string& text) {
        // Converted before the callback is tested, so an answer such as "abc" throws to whoever
        // delivers it even when no callback was given. An answer of "42" calls it with 42.
        int v = decimal(text);
        if (callback) callback(v);
    };
}

// Writes the pairs in their given order, and a repeated key is written twice. The values are
// quoted once: {"ModuleName", "Dispose"} becomes {"ModuleName":"Dispose"}. JsonTool::Object2Json
// is not used for the pairs because it writes an element as JSON first and then quotes that, which
// would put a second, escaped pair of quotes inside the value.
std::string SDKAdapter::requestJson(const Request& request) {
    std::string out = "{";
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (i) out += ',';
        out += JsonTool::quoted(request[i].first) + ":" + JsonTool::quoted(request[i].second);
    }
    return out + "}";
}

// The guard at the start of most requests. When ready() is false the request is dropped without a
// log line, and a callback passed with it is not called, so callers must not wait for an answer.
// It is a macro because it has to return from the calling method.
#define ZQ_READY_OR_RETURN                                                                                   \
    if (!ready()) return

void SDKAdapter::SetSDKInfo(const SDKInitInfo* info) {
    // Asks only whether the Java class was found, not ready(), so the information can be set
    // before InitSDK. A null record is ignored.
    if (!info || !isRePackage_) return;
    plainCall("SetSDKInfo", Value(JsonTool::Object2Json(*info)));
}
void SDKAdapter::SetSDKInfo(const std::string& text) {
    if (!isRePackage_) return;
    plainCall("SetSDKInfo", Value(text));
}
void SDKAdapter::AgreePrivacy() {
    ZQ_READY_OR_RETURN;
    plainCall("AgreePrivacy", kBlank);
}
void SDKAdapter::GetClientId(EngCallBackInt callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetClientIdInt", kBlank, fromInt(std::move(callback)));
}
void SDKAdapter::GetClientIdString(EngCallBackText callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetClientIdString", kBlank, fromText(std::move(callback)));
}
void SDKAdapter::GetAppId(EngCallBackText callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetAppId", kBlank, fromText(std::move(callback)));
}
void SDKAdapter::GetGameId(EngCallBackText callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetGameId", kBlank, fromText(std::move(callback)));
}
void SDKAdapter::GetCloudId(EngCallBackText callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetCloudId", kBlank, fromText(std::move(callback)));
}
void SDKAdapter::GetLoginData(EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetLoginData", kBlank, std::move(callback));
}
void SDKAdapter::GetLoginLastType(EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetLoginLastType", kBlank, std::move(callback));
}
void SDKAdapter::LoginByToken(const std::string& token, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    // The Java method is called GetLoginByToken, unlike the C++ one; test answers must be set
    // under the Java name.
    callbackCall("GetLoginByToken", Value(token), std::move(callback));
}
void SDKAdapter::LoginByType(const std::string& type, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    // A login by type without a type or without a receiver for its result is not started. It is
    // also the one request here that passes true for keep to the proxy.
    if (type.empty() || !callback) return;
    callbackCall("LoginByType", Value(type), std::move(callback), true);
}
void SDKAdapter::LoginOut(bool clear) {
    ZQ_READY_OR_RETURN;
    // The flag travels as a small fixed JSON object, so no record type is needed for it.
    plainCall("LoginOut", Value(clear ? R"({"cleanSdk":true})" : R"({"cleanSdk":false})"));
}
void SDKAdapter::UpdateServer(const std::string& address) {
    ZQ_READY_OR_RETURN;
    plainCall("UpdateServer", Value(address));
}
void SDKAdapter::CheckIdentity(const std::string& channelName, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("CheckIdentity", Value(channelName), std::move(callback));
}
void SDKAdapter::BindAccount(const BindAccountInfo& info, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    // This overload calls Java itself instead of using the text overload below, so it does its own
    // ready() check.
    callbackCall("BindAccount", Value(JsonTool::Object2Json(info)), std::move(callback));
}
void SDKAdapter::BindAccount(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    // An empty text is dropped here; the phone requests below pass theirs on as it is.
    if (text.empty()) return;
    callbackCall("BindAccount", Value(text), std::move(callback));
}
void SDKAdapter::CheckPhoneReg(const std::string& phone, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("CheckPhoneReg", Value(phone), std::move(callback));
}
void SDKAdapter::GetPhoneLoginVerify(const std::string& phone, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetPhoneLoginVerify", Value(phone), std::move(callback));
}
void SDKAdapter::GetPhoneBindVerify(const PhoneBindLogin& info, EngCallBack callback) {
    // The record overloads from here on mostly just write the record as JSON and call the text
    // overload, which does the ready() check and makes the call. A change to the request itself
    // therefore belongs in the text overload, where it covers both forms.
    GetPhoneBindVerify(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::GetPhoneBindVerify(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetPhoneBindVerify", Value(text), std::move(callback));
}
void SDKAdapter::LoginWithPhone(const PhoneLogin& info, EngCallBack callback) {
    LoginWithPhone(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::LoginWithPhone(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("LoginWithPhone", Value(text), std::move(callback));
}
void SDKAdapter::BindPhone(const PhoneLogin& info, EngCallBack callback) {
    BindPhone(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::BindPhone(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("BindPhone", Value(text), std::move(callback));
}
void SDKAdapter::BindAndLoginWithPhone(const PhoneLogin& info, EngCallBack callback) {
    BindAndLoginWithPhone(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::BindAndLoginWithPhone(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("BindAndLoginWithPhone", Value(text), std::move(callback));
}
void SDKAdapter::SurveyUserInfo(const SurveyUser& user) { SurveyUserInfo(JsonTool::Object2Json(user)); }
void SDKAdapter::SurveyUserInfo(const std::string& text) {
    ZQ_READY_OR_RETURN;
    plainCall("SurveyUserInfo", Value(text));
}
void SDKAdapter::RefreshSurveyInfo() {
    ZQ_READY_OR_RETURN;
    plainCall("RefreshSurveyInfo", kBlank);
}
void SDKAdapter::Survey(const SurveyInfo& info, EngCallBack callback) {
    Survey(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::Survey(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("Survey", Value(text), std::move(callback));
}
void SDKAdapter::SurveyUpdate(const SurveyInfoUpdate& info, EngCallBack callback) {
    SurveyUpdate(JsonTool::Object2Json(info), std::move(callback));
}
void SDKAdapter::SurveyUpdate(const std::string& text, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("SurveyUpdate", Value(text), std::move(callback));
}
void SDKAdapter::EasySurvey(EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("EasySurvey", kBlank, std::move(callback));
}
void SDKAdapter::GetSurveyInfo(EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("GetSurveyInfo", kBlank, std::move(callback));
}
void SDKAdapter::SetUserId(const std::string& userId) {
    ZQ_READY_OR_RETURN;
    plainCall("SetUserId", Value(userId));
}
void SDKAdapter::GATrack(const GATrackInfo& info) { GATrack(JsonTool::Object2Json(info)); }
void SDKAdapter::GATrack(const std::string& text) {
    ZQ_READY_OR_RETURN;
    plainCall("GATrack", Value(text));
}
void SDKAdapter::GAProfileTrack(const GAProfileTrackInfo& info) {
    GAProfileTrack(JsonTool::Object2Json(info));
}
void SDKAdapter::GAProfileTrack(const std::string& text) {
    ZQ_READY_OR_RETURN;
    plainCall("GAProfileTrack", Value(text));
}
void SDKAdapter::PushUserIdOnLoginSuccess() {
    ZQ_READY_OR_RETURN;
    plainCall("PushUserIdOnLoginSuccess", kBlank);
}
void SDKAdapter::ReceiveRemoteNoteInfo() {
    ZQ_READY_OR_RETURN;
    plainCall("ReceiveRemoteNoteInfo", kBlank);
}
void SDKAdapter::RegistLocalNotice(const std::string& text, EngCallBackText callback) {
    ZQ_READY_OR_RETURN;
    // The notice's answer reaches the caller as text only, through fromText.
    callbackCall("RegistLocalNotice", Value(text), fromText(std::move(callback)));
}
void SDKAdapter::RegistLocalNotice(const RegLocalNotice& notice, EngCallBackText callback) {
    RegistLocalNotice(JsonTool::Object2Json(notice), std::move(callback));
}
void SDKAdapter::RemoveOneLocalNotification(const std::string& id) {
    ZQ_READY_OR_RETURN;
    plainCall("RemoveOneLocalNotification", Value(id));
}
void SDKAdapter::RemoveAllLocalNotification() {
    ZQ_READY_OR_RETURN;
    plainCall("RemoveAllLocalNotification", kBlank);
}
void SDKAdapter::ReceiveLocalNoteInfo() {
    ZQ_READY_OR_RETURN;
    plainCall("ReceiveLocalNoteInfo", kBlank);
}
void SDKAdapter::CheckNotifyAuthorization(EngCallBackInt callback) {
    ZQ_READY_OR_RETURN;
    // The answer must be a decimal number in text form, since fromInt parses it.
    callbackCall("CheckNotifyAuthorization", kBlank, fromInt(std::move(callback)));
}
void SDKAdapter::JumpToSystemSetting(EngCallBackInt callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("JumpToSystemSetting", kBlank, fromInt(std::move(callback)));
}
void SDKAdapter::SetYidunUIPrivacyURLString(const std::string& text) {
    ZQ_READY_OR_RETURN;
    plainCall("SetYidunUIPrivacyURLString", Value(text));
}
void SDKAdapter::SetYidunUIPrivacyURLString(const YiDunPrivacyInfo& info) {
    SetYidunUIPrivacyURLString(JsonTool::Object2Json(info));
}
void SDKAdapter::IsWxAppInstalled(EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("IsWxAppInstalled", kBlank, std::move(callback));
}
void SDKAdapter::Exit(const std::optional<std::string>& exitType, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    // A missing exit type is sent as an empty Value, which keeps it distinct from an exit type
    // that is an empty text. The Java method is called ExitGame.
    callbackCall("ExitGame", exitType ? Value(*exitType) : Value(), std::move(callback));
}
void SDKAdapter::ThirdExtend(const std::string& content, EngCallBack callback) {
    ZQ_READY_OR_RETURN;
    callbackCall("thirdExtend", Value(content), std::move(callback));
}
void SDKAdapter::CopyFromClipboard(EngCallBack callback) {
    // The two clipboard calls skip the ready() check, so they can be used before InitSDK; the
    // class is then looked up on demand.
    callbackCall("CopyFromClipboard", kBlank, std::move(callback));
}
void SDKAdapter::CopyToClipboard(const std::string& content) { plainCall("CopyToClipboard", Value(content)); }

bool SDKAdapter::IsSDKExist(const std::string& name) {
    ensureInterface();
    return androidInterface->CallStatic("IsSDKExist", name).asFlag();
}

void SDKAdapter::Call(const Request& request) {
    try {
        // Built inside the try block, so a failure while writing the JSON is logged like a failed
        // Java call.
        std::string json = requestJson(request);
        if (!ensureInterface()) return;
        log().info("SDKAdapter Call Success ->EngRequestFunction");
        androidInterface->CallStatic("EngRequestFunction", json);
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter Call Error ") + e.what());
    }
}

// Falls back to the default when the class is not found and when the call throws; asInteger gets
// the same default for an answer it cannot use. A caller that must tell a failure from a real
// answer should pick a default that Java does not return.
int SDKAdapter::CallInt(const Request& request, int defaultValue) {
    try {
        std::string json = requestJson(request);
        if (!ensureInterface()) return defaultValue;
        return static_cast<int>(
            androidInterface->CallStatic("EngRequestFunctionInt", json).asInteger(defaultValue));
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter Call Error ") + e.what());
    }
    return defaultValue;
}

bool SDKAdapter::CallBool(const Request& request, bool defaultValue) {
    try {
        std::string json = requestJson(request);
        if (!ensureInterface()) return defaultValue;
        // The default is handed to asFlag as well, so a true default is kept when the answer is no
        // flag.
        return androidInterface->CallStatic("EngRequestFunctionBool", json).asFlag(defaultValue);
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter Call Error ") + e.what());
    }
    return defaultValue;
}

std::string SDKAdapter::CallString(const Request& request, const std::string& defaultValue) {
    try {
        std::string json = requestJson(request);
        if (!ensureInterface()) return defaultValue;
        Value v = androidInterface->CallStatic("EngRequestFunctionString", json);
        const std::string* s = v.asText();
        // Only an answer that is not text gives the default; an empty text is a valid answer and
        // is returned as it is. The text is copied before v, which owns it, goes away.
        return s ? *s : defaultValue;
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter Call Error ") + e.what());
    }
    return defaultValue;
}

// Tells Java which listener and function to use for later messages. For the names "A" and "B" it
// sends {"ListenerName":"A","FunctionName":"B"}. No proxy is passed and no result is returned, so
// a failure shows only in the log.
void SDKAdapter::RegCallBack(const std::string& listenerName, const std::string& functionName) {
    try {
        std::string json = requestJson({{"ListenerName", listenerName}, {"FunctionName", functionName}});
        if (!ensureInterface()) return;
        log().info("SDKAdapter Call Success ->EngRegCallBack");
        androidInterface->CallStatic("EngRegCallBack", json);
    } catch (const std::exception& e) {
        log().error(std::string("SDKAdapter Call Error ") + e.what());
    }
}

} // namespace zq::SDKFramework
