/*
 * Holds the fixed strings that both sides of the Java bridge must spell alike; there is no logic
 * here. A prefix shows the role of a constant: a request key, a module, a function or parameter of
 * that module, or a callback message. The strings are a contract, so changing one breaks the match
 * with the other side without a compile error.
 */
#pragma once
// The keys and values of the SDK's generic request channel and the names of
// its callback messages.

namespace zq::SDKFramework::SDKInterfaceDefine {

// These are keys, not values: ModuleName is the key under which a value such as ModuleName_Login
// is sent. As plain char pointers, they must be compared as strings, since == between two of them
// compares addresses.
inline constexpr const char* ModuleName = "ModuleName";
inline constexpr const char* FunctionName = "FunctionName";
inline constexpr const char* ListenerName = "ListenerName";
inline constexpr const char* SDKName = "SDKName";
inline constexpr const char* SDKIndex = "SDKIndex";
inline constexpr const char* Tag = "Tag";

// Parameter keys without a module prefix, not tied to a single module.
inline constexpr const char* ParameterName_IsSuccess = "IsSuccess";
inline constexpr const char* ParameterName_Error = "Error";
inline constexpr const char* ParameterName_Content = "Content";
inline constexpr const char* ParameterName_UserID = "UserID";

inline constexpr const char* ModuleName_Init = "Init";
inline constexpr const char* ModuleName_Dispose = "Dispose";
inline constexpr const char* ModuleName_Debug = "Debug";
// Has the same text as Login_FunctionName_Login. The two are told apart only by the key they are
// sent under, so use each in its own place.
inline constexpr const char* ModuleName_Login = "Login";
inline constexpr const char* ModuleName_RealName = "RealName";
inline constexpr const char* ModuleName_Other = "Other";

inline constexpr const char* Login_FunctionName_Login = "Login";
inline constexpr const char* Login_FunctionName_LoginOut = "LoginOut";
inline constexpr const char* Login_FunctionName_LoginTypes = "LoginTypes";
// The value is shorter than the constant's name: "LoginBind", without "Account". Copy values from
// here and do not derive them from the names.
inline constexpr const char* Login_FunctionName_LoginBindAccount = "LoginBind";
inline constexpr const char* Login_FunctionName_CheckPhoneVerify = "CheckPhoneVerify";
inline constexpr const char* Login_FunctionName_GetPhoneVerify = "GetPhoneVerify";
// Here the value is longer than the name's last part: "LoginByPhone", not "ByPhone".
inline constexpr const char* Login_FunctionName_ByPhone = "LoginByPhone";
inline constexpr const char* Login_ParameterName_PhoneId = "PhoneId";
// The key sent is "VerifyCode", while the phone itself goes under "PhoneId".
inline constexpr const char* Login_ParameterName_PhoneIdVerifyCode = "VerifyCode";
inline constexpr const char* Login_ParameterName_Type = "LoginType";

inline constexpr const char* RealName_FunctionName_Survey = "Survey";
inline constexpr const char* RealName_FunctionName_SurveyUpdate = "SurveyUpdate";
// The value has no "Get": the function is requested as "SurveyInfo".
inline constexpr const char* RealName_FunctionName_GetSurveyInfo = "SurveyInfo";
inline constexpr const char* RealName_ParameterName_CitizenId = "CitizenId";
inline constexpr const char* RealName_ParameterName_PlayerName = "PlayerName";
// The old pair has keys of its own, so one request can carry the former and the new identity side
// by side.
inline constexpr const char* RealName_ParameterName_OldCitizenId = "OldCitizenId";
inline constexpr const char* RealName_ParameterName_OldPlayerName = "OldPlayerName";

inline constexpr const char* Other_FunctionName_Exit = "Exit";
inline constexpr const char* Other_FunctionName_CopyToClipboard = "CopyToClipboard";
inline constexpr const char* Other_FunctionName_CopyFromClipboard = "CopyFromClipboard";
// Equal in text to ParameterName_Content, so changing only one of them would split a key that is
// now the same.
inline constexpr const char* Other_ParameterName_Content = "Content";

// Callback names end in "_CB", which keeps them apart from the function names above: "Login" is
// the request and "Login_CB" the message.
inline constexpr const char* CallBackFunctionName_Login = "Login_CB";
inline constexpr const char* CallBackFunctionName_LoginOut = "LoginOut_CB";
inline constexpr const char* CallBackFunctionName_ExitGame = "ExitGame_CB";
inline constexpr const char* CallBackFunctionName_GetLoginLastType = "GetLoginLastType_CB";
inline constexpr const char* CallBackFunctionName_GetLoginData = "GetLoginData_CB";
inline constexpr const char* CallBackFunctionName_BindAccount = "BindAccount_CB";
inline constexpr const char* CallBackFunctionName_GetSnsInfo = "GetSnsInfo_CB";
inline constexpr const char* CallBackFunctionName_CheckPhone = "CheckPhone_CB";
inline constexpr const char* CallBackFunctionName_CheckIdentity = "CheckIdentity_CB";
inline constexpr const char* CallBackFunctionName_PhoneCode = "PhoneCode_CB";
inline constexpr const char* CallBackFunctionName_PhoneLogin = "PhoneLogin_CB";
inline constexpr const char* CallBackFunctionName_PhoneBindCode = "PhoneBindCode_CB";
inline constexpr const char* CallBackFunctionName_PhoneBindLogin = "PhoneBindLogin_CB";
inline constexpr const char* CallBackFunctionName_Survey = "Survey_CB";
inline constexpr const char* CallBackFunctionName_SurveyUpdate = "SurveyUpdate_CB";
inline constexpr const char* CallBackFunctionName_SurveyInfo = "SurveyInfo_CB";
// SDKCallBackListener compares with its own literal of this text, and does the same for
// RefreshSurvey_CB, Error_CB and Log_CB. A change here must be made there too, or the message is
// no longer recognised.
inline constexpr const char* CallBackFunctionName_CopyFromClipboard = "CopyFromClipboard_CB";
inline constexpr const char* CallBackFunctionName_RefreshSurvey = "RefreshSurvey_CB";
inline constexpr const char* CallBackFunctionName_EasySurvey = "EasySurvey_CB";
// The value is "Error_CB", without the "On" of the name; the listener writes its text to the error
// log.
inline constexpr const char* CallBackFunctionName_OnError = "Error_CB";
inline constexpr const char* CallBackFunctionName_OnLog = "Log_CB";
inline constexpr const char* CallBackFunctionName_TrackingAuthorizationStatus =
    "TrackingAuthorizationStatus_CB";

} // namespace zq::SDKFramework::SDKInterfaceDefine
