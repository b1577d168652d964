#pragma once
#include "platform/android/java_world.h"
#include "platform/engine/ref.h"
#include "sdk/sdk_call_back_listener.h"
#include "sdk/sdk_records.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq::SDKFramework {

// The answers' callback kinds: (code, text), the text alone, the text read
// as a decimal integer, and the listener's generic one-text handler.
using EngCallBack = std::function<void(int code, const std::string& text)>;
using EngCallBackText = std::function<void(const std::string& text)>;
using EngCallBackInt = std::function<void(int value)>;
using CallBack = std::function<void(const std::string&)>;

// The only path to the publisher's SDK: each operation is one static call on
// the Java class "com.SDKAdapter.Interface", with one text argument and, for
// answers, an AndroidCallBack proxy whose helper delivers on the main thread.
// Guarded operations are dropped (no call, no log line, no callback) until
// the entry class was found by Init and InitSDK has run. Main thread only.
//
// No argument text is ever written to the log: the arguments carry tokens,
// identity numbers, names and phone codes. Log lines name the method at most.
class SDKAdapter {
public:
    static constexpr const char* c_callBackObjectName = "CallBackObject";
    static constexpr const char* kInterfaceClass = "com.SDKAdapter.Interface";

    using Request = std::vector<std::pair<std::string, std::string>>;

    static void Init();
    static void InitSDK();
    static void Dispose();

    static bool isInit() { return isInit_; }
    static bool isTestInit() { return isTestInit_; }
    static bool isRePackage() { return isRePackage_; }
    static bool ready() { return isInit_ && isRePackage_; }
    static SDKCallBackListener* callBackListener() { return s_callBackListener.get(); }

    static void SetSDKInfo(const SDKInitInfo* info);
    static void SetSDKInfo(const std::string& text);
    static void AgreePrivacy();
    static void GetClientId(EngCallBackInt callback);
    static void GetClientIdString(EngCallBackText callback);
    static void GetAppId(EngCallBackText callback);
    static void GetGameId(EngCallBackText callback);
    static void GetCloudId(EngCallBackText callback);
    static void GetLoginData(EngCallBack callback);
    static void GetLoginLastType(EngCallBack callback);
    static void LoginByToken(const std::string& token, EngCallBack callback);
    static void LoginByType(const std::string& type, EngCallBack callback);
    static void LoginOut(bool clear);
    static void UpdateServer(const std::string& address);
    static void CheckIdentity(const std::string& channelName, EngCallBack callback);
    static void BindAccount(const BindAccountInfo& info, EngCallBack callback);
    static void BindAccount(const std::string& text, EngCallBack callback);
    static void CheckPhoneReg(const std::string& phone, EngCallBack callback);
    static void GetPhoneLoginVerify(const std::string& phone, EngCallBack callback);
    static void GetPhoneBindVerify(const PhoneBindLogin& info, EngCallBack callback);
    static void GetPhoneBindVerify(const std::string& text, EngCallBack callback);
    static void LoginWithPhone(const PhoneLogin& info, EngCallBack callback);
    static void LoginWithPhone(const std::string& text, EngCallBack callback);
    static void BindPhone(const PhoneLogin& info, EngCallBack callback);
    static void BindPhone(const std::string& text, EngCallBack callback);
    static void BindAndLoginWithPhone(const PhoneLogin& info, EngCallBack callback);
    static void BindAndLoginWithPhone(const std::string& text, EngCallBack callback);
    static void SurveyUserInfo(const SurveyUser& user);
    static void SurveyUserInfo(const std::string& text);
    static void RefreshSurveyInfo();
    static void Survey(const SurveyInfo& info, EngCallBack callback);
    static void Survey(const std::string& text, EngCallBack callback);
    static void SurveyUpdate(const SurveyInfoUpdate& info, EngCallBack callback);
    static void SurveyUpdate(const std::string& text, EngCallBack callback);
    static void EasySurvey(EngCallBack callback);
    static void GetSurveyInfo(EngCallBack callback);
    static void SetUserId(const std::string& userId);
    static void GATrack(const GATrackInfo& info);
    static void GATrack(const std::string& text);
    static void GAProfileTrack(const GAProfileTrackInfo& info);
    static void GAProfileTrack(const std::string& text);
    static void PushUserIdOnLoginSuccess();
    static void ReceiveRemoteNoteInfo();
    static void RegistLocalNotice(const std::string& text, EngCallBackText callback);
    static void RegistLocalNotice(const RegLocalNotice& notice, EngCallBackText callback);
    static void RemoveOneLocalNotification(const std::string& id);
    static void RemoveAllLocalNotification();
    static void ReceiveLocalNoteInfo();
    static void CheckNotifyAuthorization(EngCallBackInt callback);
    static void JumpToSystemSetting(EngCallBackInt callback);
    static void SetYidunUIPrivacyURLString(const std::string& text);
    static void SetYidunUIPrivacyURLString(const YiDunPrivacyInfo& info);
    static void IsWxAppInstalled(EngCallBack callback);
    // A missing exit type reaches Java as null.
    static void Exit(const std::optional<std::string>& exitType, EngCallBack callback);
    static void ThirdExtend(const std::string& content, EngCallBack callback);
    static void CopyFromClipboard(EngCallBack callback);
    static void CopyToClipboard(const std::string& content);
    // Unguarded: a Java exception reaches the caller.
    static bool IsSDKExist(const std::string& name);

    // The generic request channel.
    static void Call(const Request& request);
    static int CallInt(const Request& request, int defaultValue);
    static bool CallBool(const Request& request, bool defaultValue);
    static std::string CallString(const Request& request, const std::string& defaultValue);
    static void RegCallBack(const std::string& listenerName, const std::string& functionName);
    static void OnSDKCallBack(const std::string&) {}

    // Tests: back to the state of a fresh process.
    static void ResetForTests();

private:
    static bool ensureInterface();
    static void plainCall(const char* method, const Value& arg);
    static void callbackCall(const char* method, const Value& arg, EngCallBack callback, bool keep = false);
    static EngCallBack fromText(EngCallBackText callback);
    static EngCallBack fromInt(EngCallBackInt callback);
    static std::string requestJson(const Request& request);

    static bool isInit_;
    static bool isTestInit_;
    static bool isRePackage_;
    static Ref<SDKCallBackListener> s_callBackListener;
    static std::optional<AndroidJavaClass> androidInterface;
};

} // namespace zq::SDKFramework
