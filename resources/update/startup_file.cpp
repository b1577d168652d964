/*
 * Builds a StartupFile from JSON text: the document is parsed and kept first, then the fields are
 * pulled out through helpers that settle what absence means. A missing required text throws, a
 * missing optional one stays empty, and an integer throws only when its text is present but does
 * not parse. Errors leave as exceptions, so the caller gets no half-filled result.
 */
#include "resources/update/startup_file.h"

#include "resources/update/decimal_text.h"
#include "resources/update/json_text.h"
#include "resources/update/update_file_error.h"

namespace zq {

namespace {

constexpr const char* kWhat = "the start-up file";

std::optional<std::int32_t> intAt(const nlohmann::json& doc, const char* key) {
    auto text = jsonTextAt(doc, key);
    if (!text) return std::nullopt;
    auto v = parseDecimalInt32(*text);
    if (!v) throw UpdateFileError(std::string(kWhat) + ": \"" + key + "\" is not a decimal integer");
    return v;
}

std::string requiredText(const nlohmann::json& doc, const char* key) {
    auto text = jsonTextAt(doc, key);
    if (!text) throw UpdateFileError(std::string(kWhat) + ": \"" + key + "\" is missing");
    return *text;
}

} // namespace

StartupFile StartupFile::Parse(std::string_view text) {
    StartupFile f;
    f.document = parseJsonObject(text, kWhat);
    const auto& d = f.document;
    f.appVersion = requiredText(d, "appVersion");
    f.catalogHash = jsonTextAt(d, "catalogHash");
    // Absence becomes 0 here, while logConsole, logFile and platformType stay unset, so their
    // readers can tell absence from 0.
    f.extractBundle = intAt(d, "extractBundle").value_or(0);
    f.greenModeUpdateAddress = jsonTextAt(d, "greenModeUpdateAddress");
    f.greenMode = intAt(d, "greenMode").value_or(0);
    f.logConsole = intAt(d, "logConsole");
    f.logFile = intAt(d, "logFile");
    f.platformType = intAt(d, "platformType");
    f.channelId = requiredText(d, "channelId");
    f.cdnAddress = jsonTextAt(d, "cdn_address");
    f.enterConfig = jsonTextAt(d, "enter_config");
    return f;
}

std::optional<std::string> StartupFile::CatalogHashOf(std::string_view text) {
    return jsonTextAt(parseJsonObject(text, "the persistent start-up file"), "catalogHash");
}

} // namespace zq
