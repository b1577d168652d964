/*
 * Builds the settings object from JSON text laid over the struct's defaults. LoadFromPackage reads
 * the packaged file and passes its text to FromJson, which hands one field per key to take.
 * FromJson reports bad text by throwing; LoadFromPackage turns that into a log line and plain
 * defaults.
 */
#include "resources/update/update_settings.h"

#include "platform/base/log.h"
#include "resources/files/file_utils.h"
#include "resources/update/json_text.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq {

namespace {

// T is deduced from the field passed in, so the type declared in the header decides what
// readSetting is asked to read.
template <class T>
void take(const nlohmann::json& j, const char* key, T& out) {
    readSetting(j, key, out, "update settings");
}

} // namespace

UpdateSettings UpdateSettings::FromJson(std::string_view text) {
    // With exceptions switched off, broken syntax comes back as a discarded value, so it shares
    // one error with valid JSON of another shape, such as [1].
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("update settings: not a JSON object");
    UpdateSettings s;
    take(j, "consentBeforePlugins", s.consentBeforePlugins);
    take(j, "allowHttpContent", s.allowHttpContent);
    take(j, "requireArchiveDigest", s.requireArchiveDigest);
    take(j, "openableSchemes", s.openableSchemes);
    take(j, "configTimeoutSeconds", s.configTimeoutSeconds);
    take(j, "speedTestTimeoutSeconds", s.speedTestTimeoutSeconds);
    take(j, "idTimeoutSeconds", s.idTimeoutSeconds);
    take(j, "greenModeServerAddress", s.greenModeServerAddress);
    take(j, "greenModeCdnAddress", s.greenModeCdnAddress);
    take(j, "userAgreementUrl", s.userAgreementUrl);
    take(j, "privacyPolicyUrl", s.privacyPolicyUrl);
    take(j, "childPolicyUrl", s.childPolicyUrl);
    take(j, "otherUserAgreementUrl", s.otherUserAgreementUrl);
    take(j, "otherPrivacyPolicyUrl", s.otherPrivacyPolicyUrl);
    take(j, "otherChildPolicyUrl", s.otherChildPolicyUrl);
    take(j, "supportAppKey", s.supportAppKey);
    take(j, "supportDomain", s.supportDomain);
    take(j, "supportAppId", s.supportAppId);
    take(j, "perfAppId", s.perfAppId);
    take(j, "testerAccessCode", s.testerAccessCode);
    take(j, "perFileDownloadUrl", s.perFileDownloadUrl);
    return s;
}

UpdateSettings UpdateSettings::LoadFromPackage() {
    std::filesystem::path p =
        std::filesystem::path(FileUtils::PackagedFolder()) / "Settings" / "update_settings.json";
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives silent defaults, while an empty one opens, fails to parse
    // and is logged.
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // A throw partway drops the half-filled object, so one bad value means defaults for every
        // field.
        return FromJson(ss.str());
    } catch (const std::exception& e) {
        EngineLog::instance().error(std::string("UpdateSettings: ") + e.what());
        return {};
    }
}

} // namespace zq
