#pragma once
#include "core/json/fast_json_base.h"
#include "core/json/json_errors.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zq {

// The writing side's state for one call: the text being built, the options,
// the nesting depth. Scratch space is per call, so writers on several threads
// never share anything.
class JsonWriter {
public:
    JsonWriter(std::string& out, const JsonOptions& options) : out_(out), options_(options) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    std::string& out() { return out_; }
    const JsonOptions& options() const { return options_; }

    void raw(char c) { out_ += c; }
    void raw(std::string_view s) { out_.append(s); }
    void null() { out_.append("null"); }

    template <class T>
    void integer(T v) {
        static_assert(std::is_integral_v<T>);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void boolean(bool v) { out_.append(v ? "true" : "false"); }
    // 7 significant digits, the general form (fixed or mantissa with E±dd).
    void number(float v);
    // 15 significant digits, the same form.
    void number(double v);
    // A quoted string with the escapes the reader reads back.
    void string(std::string_view utf8);

    class Nest {
    public:
        explicit Nest(JsonWriter& w) : w_(w) {
            if (++w_.depth_ > w_.options_.maxDepth) {
                --w_.depth_;
                throw JsonWriteError("value nested deeper than " + std::to_string(w_.options_.maxDepth) +
                                     " levels");
            }
        }
        ~Nest() { --w_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        JsonWriter& w_;
    };

private:
    std::string& out_;
    const JsonOptions& options_;
    int depth_ = 0;
};

namespace json {
// The general numeric text form of a float with the given significant digits.
void appendGeneralNumber(std::string& out, double v, int precision);
// Number text (FastJson::IsNumberText) to the nearest value; anything else is
// a format error of the conversion.
float parseFloat(std::string_view token);
double parseDouble(std::string_view token);
} // namespace json

} // namespace zq
