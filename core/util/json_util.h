#pragma once
#include "core/json/fast_json.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Thin wrappers over FastJson. A text given to them may start with a UTF-8
// byte-order mark, which is not part of the JSON; FastJson's errors reach the
// caller unchanged.
class JsonUtil {
public:
    template <class T>
    static T JsonToClass(std::string_view text) {
        return FastJson::Deserialize<T>(withoutMark(text));
    }
    template <class T>
    static std::vector<T> JsonToClasses(std::string_view text) {
        return FastJson::Deserialize<std::vector<T>>(withoutMark(text));
    }
    // The built-in text resource at resourcePath, read as an array of T.
    template <class T>
    static std::vector<T> JsonFileToClasses(std::string_view resourcePath) {
        return JsonToClasses<T>(LoadTextResource(resourcePath));
    }
    template <class T>
    static std::string ClassToJson(const T& value) {
        return FastJson::Serialize(value);
    }

    // A built-in text resource: a file under "Resources/" in the packaged
    // content, named by its path without extension (".json", ".txt" or none
    // is tried, in that order). Throws std::runtime_error when there is none,
    // std::invalid_argument for a path that is absolute or climbs out.
    static std::string LoadTextResource(std::string_view resourcePath);

    static std::string_view withoutMark(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        return text;
    }
};

} // namespace zq
