#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace zq {

// How the board reads the CDN's JSON, which comes from outside: a key of the
// wrong type counts as absent, flags are 1 only as a number or as digits.
class AnnouncementJson {
public:
    AnnouncementJson() = delete;

    // The member, or null when the value is not an object or lacks it.
    static const nlohmann::json* Member(const nlohmann::json& object, std::string_view key);
    // The member when it is a text, else "".
    static std::string Text(const nlohmann::json& object, std::string_view key);
    // True when the member is 1: the number 1 or a text of digits worth 1.
    static bool IsOne(const nlohmann::json& object, std::string_view key);
    // A tab's kind: a text as it is, a number in its shortest form, else "".
    static std::string TypeText(const nlohmann::json& object, std::string_view key);
    // A content file's name fit for an address and a file path: not empty,
    // no "/", "\\", ".." or control character.
    static bool IsListedName(std::string_view name);
};

} // namespace zq
