#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// How enumerations are written: by member name (in quotes) or as the number.
enum class EnumSerializationMethod { Name = 0, UnderlyingValue = 1 };

// Per-call settings. Nesting beyond maxDepth is refused on both sides so that
// hostile or broken input can never exhaust the stack; a multi-dimensional
// array whose dimensions multiply to more than maxArrayElements cells is
// refused before it is allocated (a short text can name huge dimensions).
struct JsonOptions {
    int maxDepth = 512;
    std::size_t maxArrayElements = std::size_t{1} << 24;
    EnumSerializationMethod enumSerializationMethod = EnumSerializationMethod::Name;
};

// The reader and writer that map JSON text onto typed records. The typed
// entry points live in fast_json.h; this part holds the character classes the
// cursor and the typed readers share.
class FastJson {
public:
    class JsonParser;

    static constexpr std::string_view DATE_FORMAT = "yyyy-MM-dd HH:mm:ss";

    static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr bool IsWhiteSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
    static constexpr bool IsJsonSeparator(char c) { return c == ']' || c == '}' || c == ':' || c == ','; }
    // Units that are not hex digits count as 0: the reader never fails on them.
    static constexpr int HexToInt(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return 0;
    }
    // The unit an escape letter stands for, or 0 when the letter is not one of
    // the eight single-letter escapes.
    static constexpr char DecodeEscape(char c) {
        switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
        }
    }
    // Number text as the skipper and the floating-point readers accept it:
    // white space, sign, digits with an optional fraction (either part may be
    // empty, not both), optional exponent, white space; or NaN, Infinity,
    // -Infinity with white space around.
    static bool IsNumberText(std::string_view s);

    // Text is UTF-8; positions in messages count UTF-16 units, so they match
    // what an editor or the other end of the wire reports.
    static std::size_t Utf16Length(std::string_view s);

    template <class T>
    static std::string Serialize(const T& value, const JsonOptions& options = {});
    template <class T>
    static T Deserialize(std::string_view text, const JsonOptions& options = {});
};

} // namespace zq
