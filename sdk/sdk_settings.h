#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::PXSDK {

// The publisher-assigned values a build hands the SDK, the SDK's debug
// switch and the attribution key: settings of the build, read from
// Settings/sdk_settings.json in the packaged content, never written in source
// and never logged. Absent keys keep these defaults.
struct SDKSettings {
    std::string appId;
    std::int32_t clientIdInt = 0;
    std::string clientId;
    std::int32_t cloudId = 0;
    std::string surveyHttpUrl;
    std::string surveyTcpUrl;
    bool enableSurvey = true;
    bool enableDebug = true;
    std::string attributionKey;

    // Throws std::invalid_argument for text that is not a JSON object or has
    // a value of the wrong kind.
    static SDKSettings FromJson(std::string_view text);
    // The package's file; the defaults (and one error line) when it cannot
    // be read.
    static SDKSettings LoadFromPackage();
};

} // namespace zq::PXSDK
