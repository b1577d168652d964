/*
 * Builds the hint sets of the loading screen from JSON text. Parse reads the document as an
 * object, phase takes one named part of it, and hints copies each of that part's two lists. A
 * wrong shape found on the way throws, so the caller never receives a half-filled result.
 */
#include "resources/update/loading_text.h"

#include "resources/update/json_text.h"
#include "resources/update/update_file_error.h"

namespace zq {

namespace {

using json = nlohmann::json;

// For [["Hi", 5]] the result is one hint with the texts "Hi" and "5"; a missing or null list gives
// no hints.
std::vector<std::vector<std::string>> hints(const json& phase, const char* key) {
    std::vector<std::vector<std::string>> out;
    auto it = phase.find(key);
    if (it == phase.end() || it->is_null()) return out;
    if (!it->is_array()) throw UpdateFileError(std::string("LoadingText: \"") + key + "\" is not a list");
    for (const auto& hint : *it) {
        if (!hint.is_array())
            throw UpdateFileError(std::string("LoadingText: a hint of \"") + key + "\" is not a list");
        std::vector<std::string> texts;
        // A null entry becomes an empty text instead of being skipped, because the position is the
        // language index and later languages must not shift.
        for (const auto& t : hint) texts.push_back(jsonTextOf(t));
        out.push_back(std::move(texts));
    }
    return out;
}

HintInfo phase(const json& doc, const char* key) {
    HintInfo h;
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return h;
    if (!it->is_object()) throw UpdateFileError(std::string("LoadingText: \"") + key + "\" is not an object");
    h.MainHint = hints(*it, "MainHint");
    h.SubHint = hints(*it, "SubHint");
    return h;
}

} // namespace

LoadingText LoadingText::Parse(std::string_view text) {
    json doc = parseJsonObject(text, "LoadingText");
    LoadingText t;
    t.ConnectServer = phase(doc, "ConnectServer");
    t.ExtractResource = phase(doc, "ExtractResource");
    t.AddressableInit = phase(doc, "AddressableInit");
    t.DownloadResource = phase(doc, "DownloadResource");
    t.LoadingEnd = phase(doc, "LoadingEnd");
    return t;
}

} // namespace zq
