/*
 * Reads single values from parsed JSON without throwing on a missing or mistyped key: the readers
 * go through Member and fall back to an empty text or false.
 */
#include "resources/announcement/announcement_json.h"

#include <nlohmann/json.hpp>

namespace zq {

const nlohmann::json* AnnouncementJson::Member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // The pointer leads into the object itself, so it must not outlive it.
    return it == object.end() ? nullptr : &*it;
}

std::string AnnouncementJson::Text(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

bool AnnouncementJson::IsOne(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Member(object, key);
    if (!v) return false;
    // 1.0 counts as well, while the boolean true does not.
    if (v->is_number()) return v->get<double>() == 1.0;
    if (!v->is_string()) return false;
    const auto& s = v->get_ref<const std::string&>();
    // Nine digits at most keep the sum within an int; leading zeros are fine, so "001" is 1.
    if (s.empty() || s.size() > 9) return false;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value == 1;
}

std::string AnnouncementJson::TypeText(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Member(object, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number()) return v->dump();
    return {};
}

bool AnnouncementJson::IsListedName(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    // Read as unsigned, so that the bytes of UTF-8 letters do not turn negative and pass for
    // control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace zq
