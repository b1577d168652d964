#pragma once
#include "core/json/fast_json_base.h"
#include "core/json/json_codec.h"
#include "core/json/json_parser.h"
#include "core/json/json_record.h"
#include "core/json/json_writer.h"

#include <string>
#include <string_view>

namespace zq {

// Writes any value with a codec: records, collections, arrays, enumerations,
// texts, numbers and the engine's value kinds.
template <class T>
std::string FastJson::Serialize(const T& value, const JsonOptions& options) {
    std::string out;
    JsonWriter w(out, options);
    json::write<T>(w, value);
    return out;
}

// Reads the first value of the text as a T; whatever follows it is not
// examined. Failures are the JsonError kinds; nothing is caught here.
template <class T>
T FastJson::Deserialize(std::string_view text, const JsonOptions& options) {
    JsonParser p(text, options.maxDepth, options.maxArrayElements);
    T value{};
    json::read<T>(p, value);
    return value;
}

namespace json {
inline std::string Hash128ToString(const Hash128& h) { return FastJsonHash128ToString(h); }
inline Hash128 ParseHash128(std::string_view text) { return parseHash128(text); }
} // namespace json

} // namespace zq
