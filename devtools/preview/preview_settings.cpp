/*
 * Holds one set of preview settings for the process, read from the package on first use. Current
 * fills slot() through LoadFromPackage and FromJson, SetCurrent replaces its content, and the
 * registered reset empties it so that the next Current loads again.
 */
#include "devtools/preview/preview_settings.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "resources/update/json_text.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace zq {

namespace {

std::optional<PreviewSettings>& slot() {
    static std::optional<PreviewSettings> s;
    return s;
}

void forget() { slot().reset(); }

template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
    readSetting(j, key, out, "preview settings");
}

} // namespace

PreviewSettings PreviewSettings::FromJson(std::string_view text) {
    // Malformed text yields a discarded value here instead of a parse exception, so it takes the
    // same throw as a JSON value of another kind.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::invalid_argument("preview settings: not a JSON object");
    PreviewSettings s;
    read(j, "pairingToken", s.pairingToken);
    read(j, "listenAddress", s.listenAddress);
    read(j, "listenPort", s.listenPort);
    read(j, "toolHost", s.toolHost);
    read(j, "toolPort", s.toolPort);
    read(j, "idTimeoutSeconds", s.idTimeoutSeconds);
    read(j, "clientId", s.clientId);
    read(j, "clientIdInt", s.clientIdInt);
    return s;
}

PreviewSettings PreviewSettings::LoadFromPackage() {
    Engine* e = Engine::tryCurrent();
    if (!e) return {};
    const std::string file = e->application().streamingAssetsPath + "/Settings/preview_settings.json";
    auto text = readFileText(file);
    if (!text) return {};
    try {
        return FromJson(*text);
    } catch (const std::exception& ex) {
        EngineLog::instance().error(file + ": " + ex.what() + "; the defaults are used");
        return {};
    }
}

const PreviewSettings& PreviewSettings::Current() {
    auto& s = slot();
    if (!s) {
        static std::once_flag once;
        // The slot may be emptied and filled many times, but the reset is registered only once.
        std::call_once(once, [] { detail::registerSingletonReset(&forget); });
        s = LoadFromPackage();
    }
    return *s;
}

void PreviewSettings::SetCurrent(PreviewSettings settings) {
    // Called for its side effect: it registers the reset, without which settings put in before any
    // read would outlive a singleton reset. The values it loads are overwritten at once.
    Current();
    slot() = std::move(settings);
}

} // namespace zq
