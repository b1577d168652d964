#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq {

// The start-up chain's files are read "through their text form": a number and
// a text holding the same digits mean the same.
std::string jsonTextOf(const nlohmann::json& value);
// The key's text form; nullopt when the object lacks it or holds null there.
std::optional<std::string> jsonTextAt(const nlohmann::json& object, std::string_view key);
// Parses an object; throws UpdateFileError naming `what` otherwise.
nlohmann::json parseJsonObject(std::string_view text, std::string_view what);

// A settings file's value: j[key] into out when present; a value of the
// wrong kind throws std::invalid_argument naming `what` and the key.
template <class T>
void readSetting(const nlohmann::json& j, const char* key, T& out, std::string_view what) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string(what) + ": \"" + key + "\" has the wrong kind");
    }
}

} // namespace zq
