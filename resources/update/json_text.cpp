/*
 * Turns JSON values into plain text and parses texts that must hold an object, so that a caller
 * gets either a usable object or an UpdateFileError.
 */
#include "resources/update/json_text.h"

#include "resources/update/update_file_error.h"

namespace zq {

std::string jsonTextOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    // Other kinds take their JSON spelling: the number 12 becomes "12" and true becomes "true".
    return value.dump();
}

std::optional<std::string> jsonTextAt(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return jsonTextOf(*it);
}

nlohmann::json parseJsonObject(std::string_view text, std::string_view what) {
    // A leading byte-order mark is common in files saved by desktop editors.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested first to give it its own message.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw UpdateFileError(std::string(what) + " is not JSON");
    if (!doc.is_object()) throw UpdateFileError(std::string(what) + " is not a JSON object");
    return doc;
}

} // namespace zq
