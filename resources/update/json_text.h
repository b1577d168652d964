#pragma once
#include <nlohmann/json.hpp>

#include <optional>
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

} // namespace zq
