/*
 * Passes attribution messages from Java on to the rest of the client. onJavaMessage picks a
 * handler by method name; the two success handlers log the text, send it as an event and keep it
 * in a static of SDKAgent, while the two failure handlers only log it.
 */
#include "sdk/apps_flyer_object.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "sdk/sdk_agent.h"

namespace zq::PXSDK::TrickSDK {

namespace {
void afLog(const std::string& label, const std::string& text) {
    EngineLog::instance().info("AppsFlyer: " + label + ": " + text);
}
} // namespace

void AppsFlyerObject::awake() {
    // A key already set on the component wins; the settings only fill an empty one.
    if (devKey.empty()) devKey = SDKAgent::Settings().attributionKey;
}

void AppsFlyerObject::start() { isDebug = false; }

bool AppsFlyerObject::onJavaMessage(std::string_view method, const std::optional<std::string>& text) {
    // A message without text is handled as an empty string.
    const std::string t = text.value_or(std::string());
    if (method == "onConversionDataSuccess") onConversionDataSuccess(t);
    else if (method == "onConversionDataFail") onConversionDataFail(t);
    else if (method == "onAppOpenAttribution") onAppOpenAttribution(t);
    else if (method == "onAppOpenAttributionFailure") onAppOpenAttributionFailure(t);
    else return false;
    return true;
}

void AppsFlyerObject::onConversionDataSuccess(const std::string& conversionData) {
    afLog("didReceiveConversionData", conversionData);
    // Sent before the static below is updated, so a subscriber should take the text from the
    // event: the static may still hold the earlier one.
    ZqEventMgr::Instance().SendEvent(ZqEventType::AF_CONVERSION_DATA_SUCCESS, Value(conversionData));
    SDKAgent::afConversionData = conversionData;
}

void AppsFlyerObject::onConversionDataFail(const std::string& error) {
    afLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerObject::onAppOpenAttribution(const std::string& attributionData) {
    afLog("onAppOpenAttribution", attributionData);
    ZqEventMgr::Instance().SendEvent(ZqEventType::AF_APP_OPEN_ATTRIBUTION, Value(attributionData));
    SDKAgent::afAttributionData = attributionData;
}

void AppsFlyerObject::onAppOpenAttributionFailure(const std::string& error) {
    afLog("onAppOpenAttributionFailure", error);
}

} // namespace zq::PXSDK::TrickSDK
