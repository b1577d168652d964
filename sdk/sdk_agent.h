#pragma once
#include "platform/android/java_object.h"
#include "platform/engine/ref.h"
#include "platform/android/web_view_object.h"
#include "platform/engine/transform.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zq {
class WebViewObject;
}

namespace zq::PXSDK {

// The client's and the scripts' face of the platform SDK and the Android
// helpers. Works on JSON texts: callbacks get one text, an SDK answer or an
// object built here. Main thread only; answers come through CallbackHelper on
// the main thread, except the photo path and the update result code, which
// come on a Java thread.
//
// An answer of a shape the handlers do not expect is caught in its handler:
// one log line naming the handler (never the answer's text), and the callback
// gets {"code":-1}, the failure shape the scripts already handle.
class SDKAgent {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using IntCallback = std::function<void(int)>;

    static std::optional<std::string> UserID;
    static std::string afConversionData;
    static std::string afAttributionData;
    static bool IsFirebaseAvailable;

    // The settings SetSDKInfo sends; read from the package on first use.
    static const SDKSettings& Settings();
    static void SetSettings(SDKSettings settings);

    // Start and settings.
    static void SetSDKInfo();
    static void AgreePrivacy();
    static void InitSDK();

    // Ids.
    static void GetClientId(TextCallback callback);
    static void GetClientIdInt(IntCallback callback);
    static void GetAppId(TextCallback callback);
    static void GetGameId(TextCallback callback);
    static void GetCloudId(TextCallback callback);

    // Login and account.
    static void TryAutoLogin(TextCallback callback);
    static void LoginByChannel(const std::string& clientId, TextCallback callback);
    static void BindAccountWithChannel(const std::string& sdkUserId, const std::string& clientId,
                                       TextCallback callback);
    static void LogoutAccount(const std::string& sdkName);
    static void UpdateLoginServer(const std::string& serverUrl);
    static std::optional<std::string> GetLoginServer() { return std::nullopt; }
    static void LoginAsGuest(TextCallback) {}
    static void LoginByToken(TextCallback) {}
    static void BindPhone(const std::string&, const std::string&, TextCallback) {}
    static void GetPhoneVerify(const std::string&, TextCallback) {}
    // Throws for a login text of another shape (steps done before stay done).
    static void OnLoginSuccess(const std::string& loginInfo);

    // Real-name checks.
    static void IdentityAuthenticate(const std::string& identityNumber, const std::string& name,
                                     TextCallback successCallback, TextCallback failCallback);
    static void RegisterAddictionInfoListener(TextCallback callback);
    static void RefreshAddictionInfo();

    // Analytics.
    static void GATrack(const std::string& eventType, const std::string& eventName,
                        const GASDK::ParamsBuilder* params);
    static void GAProfileTrack(const std::string& profileType, const GASDK::ParamsBuilder* params);
    static void GASetUserId(const std::string& userId);
    static void HWSubContractGAProfile();

    // Notices.
    static void PushEnableCallback();
    static void PushRegisterMessageReceiveCallback(TextCallback callback);
    static void PushRegisterMessageClickCallback(TextCallback callback);
    static void PushSetUserId(const std::string&) {}
    static bool GetApplicationNotificationStatus();
    static void OpenApplicationNotificationSettings();

    // Clipboard, sharing, photos, web view. Java exceptions reach the caller.
    static void CopyTextToClipboard(const std::string& input);
    static void ShareLink(const std::string& channelName, const std::string& title, const std::string& uri,
                          TextCallback successCallback, TextCallback failureCallback);
    // The callback runs on the Java thread that delivers the path.
    static void GetPictureFromGallery(TextCallback callback);
    static void TakePhoto(TextCallback callback);
    static WebViewObject* CreateWebView(const std::string& url, Transform* sizeReferenceRectTransform,
                                        std::function<void()> onCloseByNative, bool autoShow = true);

    // Customer service.
    static void AIHelpConversation(bool isHumanPage, bool needHumanInBotPage);
    static void AIHelpUpdateLang(const std::string& langCode);
    static void AIHelpUpdateUserInfo(const std::string& userId, const std::string& userName,
                                     const std::string& userTags, const std::string& serverId,
                                     const std::string& customData);
    static void AIHelpResetUserInfo();

    // Incremental update and the other SDKs' start.
    static void CheckUpdate();
    // The code reaches the callback on the update SDK's thread.
    static void CheckUpdateWithCallback(IntCallback callback);
    static void LBAgreePrivacy();
    static void InitBugly();
    static bool CrashReportStarted() { return crashReportStarted_; }
    static void RemoveSplash();

    // Leaving the game and a channel report.
    static void ExitGameByChannel(const std::optional<std::string>& channelExitMethod, TextCallback callback);
    static void UploadUserInfo2Oppo(int pointValue, int combatValue, TextCallback callback);
    static void ThirdExtendWithCallback(const std::string&, const std::string&, TextCallback) {}
    static void AFSendEvent(const std::string&, const std::string&, const std::string&) {}
    static void FirebaseSendEvent(const std::string&, const std::string&, const std::string&) {}
    static void OpenStoreRating();
    static void RunOnUIThread(std::function<void()> action);

    // The current activity, fetched once and kept.
    static AndroidJavaObject EngActivity();

    // Tests: back to the state of a fresh process.
    static void ResetForTests();

private:
    static bool crashReportStarted_;
    static AndroidJavaObject engActivity_;
    static Ref<WebViewObject> webView_;
    static std::optional<SDKSettings> settings_;
};

} // namespace zq::PXSDK
