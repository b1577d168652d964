/*
 * Turns the settings JSON into an SDKSettings value. LoadFromPackage reads the whole file below
 * the engine's streaming assets path and hands the text to FromJson, which throws on bad input.
 * LoadFromPackage catches that, so just direct callers of FromJson have to handle exceptions.
 */
#include "sdk/sdk_settings.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq::PXSDK {

namespace {
// An absent key leaves out untouched, which is how the defaults in the struct survive.
template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        // The message names the key but not its value, because LoadFromPackage writes this text to
        // the log.
        throw std::invalid_argument(std::string("sdk settings: ") + key + " has the wrong kind");
    }
}
} // namespace

SDKSettings SDKSettings::FromJson(std::string_view text) {
    // With false as the third argument a syntax error gives a discarded value instead of a parse
    // exception.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("sdk settings: not a JSON object");
    SDKSettings s;
    read(j, "appId", s.appId);
    read(j, "clientIdInt", s.clientIdInt);
    read(j, "clientId", s.clientId);
    read(j, "cloudId", s.cloudId);
    read(j, "surveyHttpUrl", s.surveyHttpUrl);
    read(j, "surveyTcpUrl", s.surveyTcpUrl);
    read(j, "enableSurvey", s.enableSurvey);
    read(j, "enableDebug", s.enableDebug);
    read(j, "attributionKey", s.attributionKey);
    return s;
}

SDKSettings SDKSettings::LoadFromPackage() {
    Engine* e = Engine::tryCurrent();
    // Without an engine there is no path to look in, and the defaults go back without a log line.
    if (!e) return {};
    auto path =
        std::filesystem::path(e->application().streamingAssetsPath) / "Settings" / "sdk_settings.json";
    std::ifstream in(path);
    if (!in) {
        EngineLog::instance().error("SDKSettings: cannot read Settings/sdk_settings.json");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return FromJson(ss.str());
    } catch (const std::exception& ex) {
        EngineLog::instance().error(ex.what());
    }
    // One bad value discards the whole file: the partly filled record is lost with the exception.
    return {};
}

} // namespace zq::PXSDK
