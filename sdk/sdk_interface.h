/*
 * Declares the static entry points between game code and SDKAdapter, and the slots that carry the
 * SDK's unasked messages back. Requests travel down through a method with their callback, while
 * named messages come up through SDKCallBackListener into a slot. Calls with nothing to test are
 * forwarded inline; the tested ones are in the source file. Only the wake-up needs an instance,
 * everything else works on static state.
 */
#pragma once
#include "platform/engine/component.h"
#include "sdk/sdk_adapter.h"

#include <functional>
#include <optional>
#include <string>

namespace zq::SDKFramework {

using RefreshSurveyCallBack = std::function<void(const std::string&)>;
using ReceiveRemoteNoteInfoCallBack = std::function<void(const std::string&)>;
using ReceiveRemoteNoteInfoClickCallBack = std::function<void(const std::string&)>;
using ReceiveLocalNoteInfoCallBack = std::function<void(const std::string&)>;
using CopyFromClipboardCallBack = std::function<void(const std::string&)>;

// The facade the game side reaches the call layer through. As a component on
// an object of the first scene its wake-up tests and initialises the bridge.
// Its operations check their arguments (an empty text or a missing callback
// makes the call do nothing) and forward to SDKAdapter. Main thread only.
class SDKInterface : public Component {
public:
    const char* typeName() const override { return "SDKInterface"; }
    // Starts the bridge and the SDK when the engine wakes the component, so the object must be in
    // the scene before other code relies on the SDK.
    void awake() override;

    // The slots for the SDK's named messages; one callback each.
    static RefreshSurveyCallBack s_RefreshSurveyCallBack;
    // Called for ReceiveRemoteNoteInfo_CB. SDKAgent::PushRegisterMessageReceiveCallback fills it,
    // and a later registration replaces the earlier one.
    static ReceiveRemoteNoteInfoCallBack s_ReceiveRemoteNoteInfoCallBack;
    // Called when the message is named ReceiveRemoteNoteInfoClickCallBack_CB, a longer name than
    // the pattern of the other slots suggests.
    static ReceiveRemoteNoteInfoClickCallBack s_ReceiveRemoteNoteInfoClickCallBack;
    // Called for ReceiveLocalNoteInfo_CB; a null text arrives as an empty string.
    static ReceiveLocalNoteInfoCallBack s_ReceiveLocalNoteInfoCallBack;
    // Called for CopyFromClipboard_CB, but not when the message has a null text. The text is the
    // player's own, so a callback should keep it out of the log.
    static CopyFromClipboardCallBack s_CopyFromClipboard;

    // Repeats the second step of awake() alone, without Init, so the bridge must be set up
    // already.
    static void InitSDK() { SDKAdapter::InitSDK(); }
    static void AgreePrivacy() { SDKAdapter::AgreePrivacy(); }
    static void PushUserIdOnLoginSuccess() { SDKAdapter::PushUserIdOnLoginSuccess(); }
    // SDKAgent::PushEnableCallback ends here. It takes no callback, because remote notices are
    // delivered through the slots above.
    static void ReceiveRemoteNoteInfo() { SDKAdapter::ReceiveRemoteNoteInfo(); }
    static void RemoveAllLocalNotification() { SDKAdapter::RemoveAllLocalNotification(); }
    static void ReceiveLocalNoteInfo() { SDKAdapter::ReceiveLocalNoteInfo(); }
    static void RefreshSurveyInfo() { SDKAdapter::RefreshSurveyInfo(); }

    // Several requests come as such a pair: a record by pointer or a ready JSON text. A literal
    // nullptr picks the pointer overload, which then does nothing.
    static void SetSDKInfo(const SDKInitInfo* info);
    static void SetSDKInfo(const std::string& text);
    // The callback type decides the form of the answer: this one gets an int, GetClientIdString a
    // text.
    static void GetClientId(EngCallBackInt callback);
    static void GetClientIdString(EngCallBackText callback);
    static void GetAppId(EngCallBackText callback);
    static void GetGameId(EngCallBackText callback);
    static void GetCloudId(EngCallBackText callback);
    static void CheckNotifyAuthorization(EngCallBackInt callback);
    static void JumpToSystemSetting(EngCallBackInt callback);
    // EngCallBack receives a number and a text, as the wrappers in SDKAgent show; EngCallBackText
    // is for answers that are a text alone.
    static void GetLoginData(EngCallBack callback);
    static void GetLoginLastType(EngCallBack callback);
    static void EasySurvey(EngCallBack callback);
    static void GetSurveyInfo(EngCallBack callback);
    static void RegistLocalNotice(const std::string& text, EngCallBackText callback);
    static void RegistLocalNotice(const RegLocalNotice* notice, EngCallBackText callback);
    static void RemoveOneLocalNotification(const std::string& id);
    static void GASetUserId(const std::string& userId);
    static void GATrack(const GATrackInfo* info);
    static void GATrack(const std::string& text);
    static void GAProfileTrack(const GAProfileTrackInfo* info);
    static void GAProfileTrack(const std::string& text);
    static void UpdateServer(const std::string& address);
    static void CheckIdentity(const std::string& channelName, EngCallBack callback);
    static void LoginByType(const std::string& type, EngCallBack callback);
    static void LoginByToken(const std::string& token, EngCallBack callback);
    static void BindAccount(const BindAccountInfo* info, EngCallBack callback);
    static void BindAccount(const std::string& text, EngCallBack callback);
    static void CheckPhoneReg(const std::string& phone, EngCallBack callback);
    static void GetPhoneVerify(const std::string& phone, EngCallBack callback);
    static void LoginWithPhone(const PhoneLogin* info, EngCallBack callback);
    static void LoginWithPhone(const std::string& text, EngCallBack callback);
    static void BindPhone(const PhoneLogin* info, EngCallBack callback);
    static void BindPhone(const std::string& text, EngCallBack callback);
    static void BindAndLoginWithPhone(const PhoneLogin* info, EngCallBack callback);
    static void BindAndLoginWithPhone(const std::string& text, EngCallBack callback);
    static void GetPhoneBindVerifyCode(const PhoneBindLogin* info, EngCallBack callback);
    static void GetPhoneBindVerifyCode(const std::string& text, EngCallBack callback);
    static void SurveyUserInfo(const SurveyUser* user);
    static void SurveyUserInfo(const std::string& text);
    static void Survey(const SurveyInfo* info, EngCallBack callback);
    static void Survey(const std::string& text, EngCallBack callback);
    static void SurveyUpdate(const SurveyInfoUpdate* info, EngCallBack callback);
    static void SurveyUpdate(const std::string& text, EngCallBack callback);
    // Both values of clear are forwarded, so there is no argument that turns this call into
    // nothing.
    static void LoginOut(bool clear) { SDKAdapter::LoginOut(clear); }
    // An absent exitType is allowed; an empty callback stops the exit request.
    static void ExitGame(const std::optional<std::string>& exitType, EngCallBack callback);
    // Builds the JSON request itself, so callers pass plain numbers and no text.
    static void UploadUser(int pointValue, int combatValue, EngCallBack callback);
    // The callback goes to the adapter without a test here. It is separate from
    // s_CopyFromClipboard, which is filled by assignment.
    static void CopyFromClipboard(EngCallBack callback) {
        SDKAdapter::CopyFromClipboard(std::move(callback));
    }
    // An empty content is forwarded too, unlike the empty texts of the tested calls.
    static void CopyToClipboard(const std::string& content) { SDKAdapter::CopyToClipboard(content); }
    // Does nothing and takes no callback, so a caller gets no answer.
    static void GetSnsInfo(const std::string&) {}

    // Tests: empties the slots.
    static void ResetSlotsForTests();
};

} // namespace zq::SDKFramework
