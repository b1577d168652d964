#pragma once
#include "core/json/fast_json.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zq::SDKFramework {

// Request values as JSON text for the SDK: a record as the object of its
// fields; a list as an array, and a map of texts as an object, whose elements
// are each the JSON text of the element written as a JSON string.
class JsonTool {
public:
    template <class T>
    static std::string Object2Json(const T& value) {
        return FastJson::Serialize(value);
    }
    template <class T>
    static std::string Object2Json(const std::vector<T>& list) {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            out += quoted(Object2Json(list[i]));
        }
        return out + "]";
    }
    template <class T>
    static std::string Object2Json(const std::map<std::string, T>& map) {
        return objectOf(map);
    }
    template <class T>
    static std::string Object2Json(const std::vector<std::pair<std::string, T>>& map) {
        return objectOf(map);
    }

    // A text as a JSON string literal.
    static std::string quoted(const std::string& text);

private:
    template <class M>
    static std::string objectOf(const M& map) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) out += ',';
            first = false;
            out += quoted(k) + ":" + quoted(Object2Json(v));
        }
        return out + "}";
    }
};

} // namespace zq::SDKFramework
