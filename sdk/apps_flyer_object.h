#pragma once
#include "platform/android/java_message_receiver.h"
#include "platform/engine/component.h"

#include <string>

namespace zq::PXSDK::TrickSDK {

// Receives the attribution SDK's conversion-data callbacks (as named messages
// to its object, on the main thread) and turns them into events 6001 and
// 6002. It starts nothing itself. The key comes from the SDK settings, never
// from source, and is never logged.
class AppsFlyerObject : public Component, public JavaMessageReceiver {
public:
    const char* typeName() const override { return "AppsFlyerObject"; }
    void awake() override;
    void start() override;
    bool onJavaMessage(std::string_view method, const std::optional<std::string>& text) override;

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;
};

} // namespace zq::PXSDK::TrickSDK
