/*
 * Plain value types for what goes to and comes from the SDK. Each request struct ends in a
 * ZQ_JSON_RECORD line that repeats its field names, so a field added, renamed or moved has to be
 * changed in both places. The names double as the JSON keys on the Java side, and the tests
 * compare the resulting text whole, order included.
 */
#pragma once
// The request records the call layer sends to the publisher's SDK, each as
// the JSON object of its fields in the order given here (JsonTool), and the
// shapes of the SDK's answers (which the scripts parse themselves).
#include "core/json/fast_json.h"

#include <cstdint>
#include <string>

namespace zq::SDKFramework {

// Several fields restate one setting: with appId "1001" and cloudId 5 the agent sends projectId
// "1001", gameID 1001 and spaceName "5".
struct SDKInitInfo {
    std::int32_t cloudId = 0;
    std::string spaceName;
    std::string clientId;
    std::int32_t clientIdInt = 0;
    std::string projectId;
    std::string loginAndPayServerUrl;
    std::string surveyHttpUrl;
    std::string surveyTcpUrl;
    std::int32_t gameID = 0;
    std::string appId;
    bool enableSurvey = false;
    bool enableDebug = false;
    std::string sdk_common_propertiesk1;
    std::string commonPropertiesv1;
    ZQ_JSON_RECORD(SDKInitInfo, cloudId, spaceName, clientId, clientIdInt, projectId, loginAndPayServerUrl,
                   surveyHttpUrl, surveyTcpUrl, gameID, appId, enableSurvey, enableDebug,
                   sdk_common_propertiesk1, commonPropertiesv1)
};

// jsonInfo is JSON text carried inside a string, so its quotes are escaped once more on the way
// out. It is empty when the event has no parameters.
struct GATrackInfo {
    std::string eventType;
    std::string logEventKey;
    std::string jsonInfo;
    ZQ_JSON_RECORD(GATrackInfo, eventType, logEventKey, jsonInfo)
};

struct GAProfileTrackInfo {
    std::string profileType;
    std::string jsonInfo;
    ZQ_JSON_RECORD(GAProfileTrackInfo, profileType, jsonInfo)
};

struct BindAccountInfo {
    std::string typeChannelName;
    std::string uId;
    ZQ_JSON_RECORD(BindAccountInfo, typeChannelName, uId)
};

// userId is a number here, while PhoneBindLogin and the agent's UserID hold it as text.
struct SurveyUser {
    std::int32_t userId = 0;
    std::string jwtToken;
    ZQ_JSON_RECORD(SurveyUser, userId, jwtToken)
};

struct SurveyInfo {
    std::string citizenId;
    std::string playerName;
    ZQ_JSON_RECORD(SurveyInfo, citizenId, playerName)
};

struct SurveyInfoUpdate {
    std::string citizenId;
    std::string playerName;
    // The capital O is part of the JSON key, so tidying the spelling would change what is sent.
    std::string OldCitizenId;
    std::string OldPlayerName;
    ZQ_JSON_RECORD(SurveyInfoUpdate, citizenId, playerName, OldCitizenId, OldPlayerName)
};

struct PhoneLogin {
    std::string phoneId;
    std::string code;
    ZQ_JSON_RECORD(PhoneLogin, phoneId, code)
};

struct PhoneBindLogin {
    std::string phoneId;
    std::string userId;
    ZQ_JSON_RECORD(PhoneBindLogin, phoneId, userId)
};

struct RegLocalNotice {
    std::string messageId;
    std::string messageTitle;
    std::string messageContent;
    double time = 0;
    bool isShake = false;
    bool showNotificationAlert = false;
    ZQ_JSON_RECORD(RegLocalNotice, messageId, messageTitle, messageContent, time, isShake,
                   showNotificationAlert)
};

struct YiDunPrivacyInfo {
    std::string privacyUrlStr;
    std::string userItemUrlStr;
    ZQ_JSON_RECORD(YiDunPrivacyInfo, privacyUrlStr, userItemUrlStr)
};

// UploadUser(3, 4) on the interface fills this with action "oppoInfo", pointValue 3 and
// combatValue 4.
struct UploadUser {
    std::string action;
    std::int32_t pointValue = 0;
    std::int32_t combatValue = 0;
    ZQ_JSON_RECORD(UploadUser, action, pointValue, combatValue)
};

// Answer shapes; nothing in the client fills them (the answers travel as text).
struct stLoginCallBack {
    std::int32_t code = 0;
    std::string userId;
    // Lower-case t as in the login answer's key; SurveyUser sends the same token as jwtToken.
    std::string jwttoken;
    std::string userName;
};
struct stPhoneCodeCallBack {
    std::int32_t code = 0;
};
struct stCheckPhoneCallBack {
    std::int32_t code = 0;
};
struct stSurveyCallBack {
    std::int32_t code = 0;
    std::int32_t result = 0;
    std::string data;
};
struct stSurveyUpdateCallBack {
    std::int32_t code = 0;
    std::string error;
};
struct stCopyFromClipboardCallBack {
    std::string content;
};

} // namespace zq::SDKFramework
