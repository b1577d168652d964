/*
 * Holds the enumerations and records that the reader and writer tests share. The ZQ_JSON macros
 * name the fields or values that take part in the text and, for records, the order in which they
 * are written; marks beside a name restrict that. Where a test has to tell a kept value from a
 * replaced one, the defaults are not empty. Version bypasses the macros with its own conversion
 * functions.
 */
#pragma once
#include "core/json/fast_json.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace jt {

enum class Align { Top = 0, Middle = 1, Bottom = 2 };
ZQ_JSON_ENUM(Align, Top, Middle, Bottom)

enum class Bits : unsigned { None = 0, A = 1, B = 2, C = 4 };
// Apart from None the values are single bits, so that names can be combined in one text, as A and
// C give 5.
ZQ_JSON_ENUM(Bits, None, A, B, C)

enum class Unnamed : int { Zero = 0 };

struct Simple {
    std::int32_t a = 0;
    std::optional<std::string> b;
    float c = 0;
    ZQ_JSON_RECORD(Simple, a, b, c)
};

struct AB {
    std::int32_t a = 0;
    std::string b;
    ZQ_JSON_RECORD(AB, a, b)
};

struct Base {
    int baseShared = 1;
    int basePrivate = 2;
    // Private keeps basePrivate out of Derived, both for reading and for writing; a Base on its
    // own still writes it.
    ZQ_JSON_RECORD(Base, baseShared, (basePrivate, Private))
};

struct Derived : Base {
    int own = 3;
    int skipped = 4;
    int last = 5;
    ZQ_JSON_RECORD_BASE(Derived, Base, own, (skipped, NonSerialized), last)
};

struct Leaf {
    std::int32_t v = 0;
    ZQ_JSON_RECORD(Leaf, v)
};

struct Everything {
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    bool flag = false;
    char16_t unit = 0;
    float f = 0;
    double d = 0;
    std::string text;
    std::optional<std::string> maybe;
    std::vector<std::string> list;
    std::set<std::int32_t> set;
    std::map<std::string, std::int32_t> dict;
    std::map<std::int32_t, std::string> byNumber;
    zq::MultiArray<std::int32_t, 2> grid;
    zq::MultiArray<std::int32_t, 3> cube;
    Align align = Align::Top;
    std::optional<Leaf> leaf;
    std::vector<Leaf> leaves;
    zq::Vector2 v2;
    zq::Vector3 v3;
    zq::Vector4 v4;
    zq::Quaternion q;
    zq::Rect rect;
    zq::Color color;
    zq::Color32 color32;
    zq::json::Hash128 hash;
    zq::DateTime date;
    // A field added above takes part in the round trip only when it is listed here as well.
    ZQ_JSON_RECORD(Everything, i8, u8, i16, u16, i32, u32, i64, u64, flag, unit, f, d, text, maybe, list, set,
                   dict, byNumber, grid, cube, align, leaf, leaves, v2, v3, v4, q, rect, color, color32, hash,
                   date)
};

// Fields whose defaults are not empty: a member in the text replaces them.
struct WithDefaults {
    std::vector<std::int32_t> list = {1, 2};
    std::optional<std::string> maybe = std::string("preset");
    std::string text = "preset";
    std::map<std::string, std::int32_t> dict = {{"a", 1}};
    std::set<std::int32_t> set = {9};
    std::optional<Leaf> leaf = Leaf{5};
    zq::MultiArray<std::int32_t, 2> grid = zq::MultiArray<std::int32_t, 2>({1, 1});
    std::int32_t untouched = 42;
    ZQ_JSON_RECORD(WithDefaults, list, maybe, text, dict, set, leaf, grid, untouched)
};

// The first declared field is excluded from writing.
struct FirstExcluded {
    int hidden = 1;
    int shown = 2;
    int alsoShown = 3;
    ZQ_JSON_RECORD(FirstExcluded, (hidden, NonSerialized), shown, alsoShown)
};

// A type with its own text form.
struct Version {
    int major = 0, minor = 0;
    static void ToJson(std::string& sb, const Version& v) {
        sb += '"' + std::to_string(v.major) + "." + std::to_string(v.minor) + '"';
    }
    static Version FromJson(zq::FastJson::JsonParser& p) {
        // A read that yields no text counts as version 0.0. For "3.40" the dot is at 1, so the
        // parts are "3" and "40".
        const std::string s = p.ReadString().value_or("0.0");
        const auto dot = s.find('.');
        return {std::stoi(s.substr(0, dot)), std::stoi(s.substr(dot + 1))};
    }
};

struct Tree {
    int value = 0;
    // Owning pointers let a Tree hold its own kind and allow null children; long chains of them
    // are used to reach the depth limit.
    std::vector<std::unique_ptr<Tree>> children;
    ZQ_JSON_RECORD(Tree, value, children)
};

} // namespace jt
