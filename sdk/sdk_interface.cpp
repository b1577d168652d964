/*
 * Guards the way from the game to SDKAdapter: a method tests its arguments, then moves the
 * callback on and returns without waiting for an answer. A call stopped by a test gives no error
 * and never runs its callback, so a caller must not wait for one. The static slots defined here
 * are the other direction: game code fills them and SDKCallBackListener calls them when a named
 * message arrives.
 */
#include "sdk/sdk_interface.h"

#include "sdk/json_tool.h"

namespace zq::SDKFramework {

// The slots start empty and are shared by the whole process, so a callback stays registered until
// it is replaced or reset, whatever happens to the component.
RefreshSurveyCallBack SDKInterface::s_RefreshSurveyCallBack;
ReceiveRemoteNoteInfoCallBack SDKInterface::s_ReceiveRemoteNoteInfoCallBack;
ReceiveRemoteNoteInfoClickCallBack SDKInterface::s_ReceiveRemoteNoteInfoClickCallBack;
ReceiveLocalNoteInfoCallBack SDKInterface::s_ReceiveLocalNoteInfoCallBack;
CopyFromClipboardCallBack SDKInterface::s_CopyFromClipboard;

// Init comes before InitSDK, so the bridge is set up before the SDK is started through it.
void SDKInterface::awake() {
    SDKAdapter::Init();
    SDKAdapter::InitSDK();
}

// Only the static slots are emptied; the listener's own sdkCallBack member is left as it is.
void SDKInterface::ResetSlotsForTests() {
    s_RefreshSurveyCallBack = nullptr;
    s_ReceiveRemoteNoteInfoCallBack = nullptr;
    s_ReceiveRemoteNoteInfoClickCallBack = nullptr;
    s_ReceiveLocalNoteInfoCallBack = nullptr;
    s_CopyFromClipboard = nullptr;
}

// Takes the record by pointer so that null can mean "nothing to send"; the adapter receives the
// same pointer.
void SDKInterface::SetSDKInfo(const SDKInitInfo* info) {
    if (info) SDKAdapter::SetSDKInfo(info);
}
// The text form sends an already built JSON text. Only emptiness is tested here, so a malformed
// text goes on to the adapter.
void SDKInterface::SetSDKInfo(const std::string& text) {
    if (!text.empty()) SDKAdapter::SetSDKInfo(text);
}
// Gives the id as a number; GetClientIdString asks for the same id as text. The callback is tested
// before it is moved, since a moved-from function can no longer be relied on.
void SDKInterface::GetClientId(EngCallBackInt callback) {
    if (callback) SDKAdapter::GetClientId(std::move(callback));
}
void SDKInterface::GetClientIdString(EngCallBackText callback) {
    if (callback) SDKAdapter::GetClientIdString(std::move(callback));
}
void SDKInterface::GetAppId(EngCallBackText callback) {
    if (callback) SDKAdapter::GetAppId(std::move(callback));
}
void SDKInterface::GetGameId(EngCallBackText callback) {
    if (callback) SDKAdapter::GetGameId(std::move(callback));
}
void SDKInterface::GetCloudId(EngCallBackText callback) {
    if (callback) SDKAdapter::GetCloudId(std::move(callback));
}
void SDKInterface::CheckNotifyAuthorization(EngCallBackInt callback) {
    if (callback) SDKAdapter::CheckNotifyAuthorization(std::move(callback));
}
void SDKInterface::JumpToSystemSetting(EngCallBackInt callback) {
    if (callback) SDKAdapter::JumpToSystemSetting(std::move(callback));
}
void SDKInterface::GetLoginData(EngCallBack callback) {
    if (callback) SDKAdapter::GetLoginData(std::move(callback));
}
void SDKInterface::GetLoginLastType(EngCallBack callback) {
    if (callback) SDKAdapter::GetLoginLastType(std::move(callback));
}
void SDKInterface::EasySurvey(EngCallBack callback) {
    if (callback) SDKAdapter::EasySurvey(std::move(callback));
}
void SDKInterface::GetSurveyInfo(EngCallBack callback) {
    if (callback) SDKAdapter::GetSurveyInfo(std::move(callback));
}
// Both arguments are needed: a notice without a callback is not registered at all.
void SDKInterface::RegistLocalNotice(const std::string& text, EngCallBackText callback) {
    if (!text.empty() && callback) SDKAdapter::RegistLocalNotice(text, std::move(callback));
}
// Here and in the other record overloads with a callback, the pointer is tested first and then
// dereferenced, so the adapter gets a reference and needs no null test.
void SDKInterface::RegistLocalNotice(const RegLocalNotice* notice, EngCallBackText callback) {
    if (notice && callback) SDKAdapter::RegistLocalNotice(*notice, std::move(callback));
}
void SDKInterface::RemoveOneLocalNotification(const std::string& id) {
    if (!id.empty()) SDKAdapter::RemoveOneLocalNotification(id);
}
// An empty id is ignored, so this call cannot be used to clear the user id.
void SDKInterface::GASetUserId(const std::string& userId) {
    if (!userId.empty()) SDKAdapter::SetUserId(userId);
}
// Tracking has no callback, so neither a dropped event nor a sent one is reported to the caller.
void SDKInterface::GATrack(const GATrackInfo* info) {
    if (info) SDKAdapter::GATrack(*info);
}
void SDKInterface::GATrack(const std::string& text) {
    if (!text.empty()) SDKAdapter::GATrack(text);
}
void SDKInterface::GAProfileTrack(const GAProfileTrackInfo* info) {
    if (info) SDKAdapter::GAProfileTrack(*info);
}
void SDKInterface::GAProfileTrack(const std::string& text) {
    if (!text.empty()) SDKAdapter::GAProfileTrack(text);
}
// An empty address leaves the current server setting untouched.
void SDKInterface::UpdateServer(const std::string& address) {
    if (!address.empty()) SDKAdapter::UpdateServer(address);
}
// A channel name without a callback, or a callback without a name, stops the check before it
// reaches the SDK.
void SDKInterface::CheckIdentity(const std::string& channelName, EngCallBack callback) {
    if (!channelName.empty() && callback) SDKAdapter::CheckIdentity(channelName, std::move(callback));
}
void SDKInterface::LoginByType(const std::string& type, EngCallBack callback) {
    if (!type.empty() && callback) SDKAdapter::LoginByType(type, std::move(callback));
}
void SDKInterface::LoginByToken(const std::string& token, EngCallBack callback) {
    if (!token.empty() && callback) SDKAdapter::LoginByToken(token, std::move(callback));
}
void SDKInterface::BindAccount(const BindAccountInfo* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::BindAccount(*info, std::move(callback));
}
void SDKInterface::BindAccount(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::BindAccount(text, std::move(callback));
}
void SDKInterface::CheckPhoneReg(const std::string& phone, EngCallBack callback) {
    if (!phone.empty() && callback) SDKAdapter::CheckPhoneReg(phone, std::move(callback));
}
// The adapter calls this GetPhoneLoginVerify: it is the code for logging in. The code for binding
// a phone goes through GetPhoneBindVerifyCode.
void SDKInterface::GetPhoneVerify(const std::string& phone, EngCallBack callback) {
    if (!phone.empty() && callback) SDKAdapter::GetPhoneLoginVerify(phone, std::move(callback));
}
void SDKInterface::LoginWithPhone(const PhoneLogin* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::LoginWithPhone(*info, std::move(callback));
}
void SDKInterface::LoginWithPhone(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::LoginWithPhone(text, std::move(callback));
}
void SDKInterface::BindPhone(const PhoneLogin* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::BindPhone(*info, std::move(callback));
}
void SDKInterface::BindPhone(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::BindPhone(text, std::move(callback));
}
// Separate from BindPhone and LoginWithPhone although it takes the same PhoneLogin record; the
// adapter method chosen here decides what is done with it.
void SDKInterface::BindAndLoginWithPhone(const PhoneLogin* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::BindAndLoginWithPhone(*info, std::move(callback));
}
void SDKInterface::BindAndLoginWithPhone(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::BindAndLoginWithPhone(text, std::move(callback));
}
// Takes a PhoneBindLogin, not the PhoneLogin of the neighbouring calls, so the two records cannot
// be swapped by mistake.
void SDKInterface::GetPhoneBindVerifyCode(const PhoneBindLogin* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::GetPhoneBindVerify(*info, std::move(callback));
}
void SDKInterface::GetPhoneBindVerifyCode(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::GetPhoneBindVerify(text, std::move(callback));
}
// Reports the user without a callback, while Survey and SurveyUpdate below do nothing unless they
// get one.
void SDKInterface::SurveyUserInfo(const SurveyUser* user) {
    if (user) SDKAdapter::SurveyUserInfo(*user);
}
void SDKInterface::SurveyUserInfo(const std::string& text) {
    if (!text.empty()) SDKAdapter::SurveyUserInfo(text);
}
void SDKInterface::Survey(const SurveyInfo* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::Survey(*info, std::move(callback));
}
void SDKInterface::Survey(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::Survey(text, std::move(callback));
}
void SDKInterface::SurveyUpdate(const SurveyInfoUpdate* info, EngCallBack callback) {
    if (info && callback) SDKAdapter::SurveyUpdate(*info, std::move(callback));
}
void SDKInterface::SurveyUpdate(const std::string& text, EngCallBack callback) {
    if (!text.empty() && callback) SDKAdapter::SurveyUpdate(text, std::move(callback));
}
// Only the callback is tested. A missing exitType is a valid request and reaches the adapter as an
// empty optional.
void SDKInterface::ExitGame(const std::optional<std::string>& exitType, EngCallBack callback) {
    if (callback) SDKAdapter::Exit(exitType, std::move(callback));
}
// Goes through the adapter's general ThirdExtend channel, where the action field names the
// request. UploadUser(3, 500, cb) sends a record with action "oppoInfo", pointValue 3 and
// combatValue 500, turned into JSON text.
void SDKInterface::UploadUser(int pointValue, int combatValue, EngCallBack callback) {
    // The namespace is needed: inside this method the plain name UploadUser means the method and
    // not the record type.
    SDKFramework::UploadUser record;
    record.action = "oppoInfo";
    record.pointValue = pointValue;
    record.combatValue = combatValue;
    SDKAdapter::ThirdExtend(JsonTool::Object2Json(record), std::move(callback));
}

} // namespace zq::SDKFramework
