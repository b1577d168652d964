#pragma once
#include "core/json/fast_json_base.h"
#include "core/json/json_errors.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zq {

// The reading cursor: walks the text in place, one value at a time, as the
// typed readers (and a type's own FromJson hook) ask for it. It builds no
// tree and never moves backwards.
//
// The text is UTF-8 and the cursor steps over its bytes; every structural
// test is against ASCII, so a byte cursor behaves exactly like one over UTF-16
// units. Positions reported in messages (count(), textLength()) are in UTF-16
// units. The text must outlive the cursor.
class FastJson::JsonParser {
public:
    explicit JsonParser(std::string_view text, int maxDepth = JsonOptions{}.maxDepth,
                        std::size_t maxArrayElements = JsonOptions{}.maxArrayElements)
        : jsonText_(text), maxDepth_(maxDepth), maxArrayElements_(maxArrayElements) {}

    // The most cells a multi-dimensional array read may allocate.
    std::size_t maxArrayElements() const { return maxArrayElements_; }

    JsonParser(const JsonParser&) = delete;
    JsonParser& operator=(const JsonParser&) = delete;

    // Position of the next unit, in UTF-16 units from the start.
    std::int32_t count() const;
    // Length of the text in UTF-16 units.
    std::int32_t textLength() const;
    // Position of the next unit, in bytes of the UTF-8 text.
    std::size_t offset() const { return pos_; }
    std::string_view jsonText() const { return jsonText_; }

    // The hot reads are inline; their failures are thrown out of line.
    char Peek() const {
        if (pos_ >= jsonText_.size()) [[unlikely]]
            throwPastEnd();
        return jsonText_[pos_];
    }
    char Read() {
        char c = Peek();
        ++pos_;
        return c;
    }
    void Trim() {
        while (pos_ < jsonText_.size() && IsWhiteSpace(jsonText_[pos_])) ++pos_;
    }
    char PeekWithTrim() {
        Trim();
        return Peek();
    }
    char ReadWithTrim() {
        Trim();
        return Read();
    }
    // Advances to the next separator or the end of the text.
    void Skip_();
    // White space, then everything up to (not including) the next separator.
    // The view points into the text.
    std::string_view ReadToken();
    bool ReadIfNull() {
        Trim();
        return ReadIfNull_();
    }
    bool ReadIfNull_();
    void ReadSpecifyChar(char expected) {
        if (pos_ < jsonText_.size() && jsonText_[pos_] == expected) [[likely]] {
            ++pos_;
            return;
        }
        readSpecifyCharSlow(expected);
    }
    // A string literal, or null (absent).
    std::optional<std::string> ReadString();
    // The same without a copy. A string without escapes is viewed in the text
    // itself (it holds as long as the text); one with escapes is decoded into
    // the cursor's scratch buffer and holds until the next string read.
    std::optional<std::string_view> ReadStringView();
    // A number read where the cursor stands, in one pass over its digits; the
    // same values and failures as parsing the token (json::parseFloat).
    float ReadFloat();
    double ReadDouble();
    void SkipValue();
    bool End() const { return pos_ >= jsonText_.size(); }
    bool ReadBool();
    bool ReadNegativeSign_() {
        const char c = PeekWithTrim();
        if (c == '-' || c == '+') {
            ++pos_;
            return c == '-';
        }
        return false;
    }

    std::int8_t ReadInt8() { return ReadInteger<std::int8_t>(); }
    std::int16_t ReadInt16() { return ReadInteger<std::int16_t>(); }
    std::int32_t ReadInt32() { return ReadInteger<std::int32_t>(); }
    std::int64_t ReadInt64() { return ReadInteger<std::int64_t>(); }
    std::uint8_t ReadUInt8() { return ReadInteger<std::uint8_t>(); }
    std::uint16_t ReadUInt16() { return ReadInteger<std::uint16_t>(); }
    std::uint32_t ReadUInt32() { return ReadInteger<std::uint32_t>(); }
    std::uint64_t ReadUInt64() { return ReadInteger<std::uint64_t>(); }

    // Range-checked decimal integer of any of the eight widths.
    template <class T>
    T ReadInteger();

    JsonFormatError CreateFormatException() const { return JsonFormatError(GetExceptionText_()); }
    JsonOverflowError CreateOverflowException() const { return JsonOverflowError(GetExceptionText_()); }
    JsonOutOfRangeError CreateOutOfRangeException() const {
        return JsonOutOfRangeError("read past the end of the text, " + GetExceptionText_());
    }
    // "index = <count> text = "<up to ten units around the cursor>""
    std::string GetExceptionText_() const;

    // Marks one level of nesting (an array or object being read) for as long
    // as it lives; deeper than the limit is a format error.
    class Nest {
    public:
        explicit Nest(JsonParser& p) : p_(p) {
            if (++p_.depth_ > p_.maxDepth_) {
                --p_.depth_;
                throw JsonFormatError("nesting deeper than " + std::to_string(p_.maxDepth_) + " levels, " +
                                      p_.GetExceptionText_());
            }
        }
        ~Nest() { --p_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        JsonParser& p_;
    };

private:
    [[noreturn]] void throwPastEnd() const;
    void readSpecifyCharSlow(char expected);
    template <class F>
    F readReal();
    void readUnicodeEscape();
    void appendUnit(std::uint32_t unit);

    std::string_view jsonText_;
    std::size_t pos_ = 0;
    std::string subStringBuilder_;
    int depth_ = 0;
    int maxDepth_;
    std::size_t maxArrayElements_;
};

template <class T>
T FastJson::JsonParser::ReadInteger() {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using U = std::make_unsigned_t<T>;
    constexpr int s = std::numeric_limits<T>::digits10;
    constexpr U L = static_cast<U>(std::numeric_limits<T>::max());
    constexpr bool isSigned = std::is_signed_v<T>;

    const bool negative = ReadNegativeSign_();
    if (!isSigned && negative) throw CreateFormatException();
    if (!IsDigit(Peek())) throw CreateFormatException();
    if (jsonText_[pos_] == '0') {
        ++pos_;
        return 0;
    }
    auto finish = [negative](U magnitude) -> T {
        if (isSigned && negative) return static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
        return static_cast<T>(magnitude);
    };
    const std::size_t n = jsonText_.size();
    U v = 0;
    for (int i = 0; i < s && pos_ < n; ++i) {
        char c = jsonText_[pos_];
        if (!IsDigit(c)) return finish(v);
        v = static_cast<U>(v * 10 + static_cast<U>(c - '0'));
        ++pos_;
    }
    if (pos_ >= n || !IsDigit(jsonText_[pos_])) return finish(v);
    const U d = static_cast<U>(jsonText_[pos_++] - '0');
    if (pos_ < n && IsDigit(jsonText_[pos_])) throw CreateOverflowException();
    constexpr U limitHigh = L / 10;
    constexpr U limitLow = L % 10;
    if (v < limitHigh || (v == limitHigh && (d <= limitLow || (isSigned && negative && d <= limitLow + 1))))
        return finish(static_cast<U>(v * 10 + d));
    throw CreateOverflowException();
}

} // namespace zq
