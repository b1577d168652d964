/*
 * Maps typed values onto JSON text and back, with a codec chosen at compile time from the value's
 * type. Codecs reach nested values through json::write and json::read, so a record leads to its
 * lists and they to their elements, all sharing one JsonWriter or one parser cursor. A codec reads
 * its own value and leaves the separator after it to its caller. Nest guards count how deep
 * collections and records lie inside each other. Record fields come from a table built at compile
 * time, and malformed input ends the read with an exception.
 */
#pragma once
#include "core/json/json_parser.h"
#include "core/json/hash128.h"
#include "core/json/json_writer.h"
#include "core/json/multi_array.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"

#include <array>
#include <concepts>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// How each kind of value is written and read. JsonCodec<T> is the registry: a
// specialisation supplies
//   static void write(JsonWriter&, const T&);
//   static void read(FastJson::JsonParser&, T& out);
// where `out` is a freshly constructed value on entry. The built-in kinds,
// collections, arrays, enumerations and declared records (json_record.h) are
// covered below; a type with static ToJson/FromJson hooks uses those.
namespace zq {

template <class T, class Enable = void>
struct JsonCodec; // no codec: the type cannot be written or read

namespace json {

namespace marks {
// Not written (still read, as any field is).
inline constexpr unsigned NonSerialized = 1;
// Not inherited: a derived record does not see it.
inline constexpr unsigned Private = 2;
} // namespace marks
// A bit of its own, so it can be added to the marks a field was declared with.
inline constexpr unsigned kHidden = 4; // a base's private field, seen from a derived record

// Ties a member's JSON name to a typed pointer to the member. Type selects the codec; for an
// inherited field C is the base class, and the pointer still applies to a derived object.
template <class C, class M>
struct Field {
    std::string_view name;
    M C::*member;
    unsigned marks;
    using Type = M;
};

// With marks left at 0 a field is written, read and passed on to derived records.
template <class C, class M>
constexpr Field<C, M> field(std::string_view name, M C::*member, unsigned marks = 0) {
    return {name, member, marks};
}

struct EndFields {};
// As a record's ZqJsonBase this ends the climb in allFields.
struct NoBase {};

// The declared fields, without the end marker the declaration macro appends.
template <class... F>
constexpr auto fieldList(F... f) {
    const auto all = std::make_tuple(f...);
    // Keeps the indices 0 to count - 2, so (a, b, marker) becomes (a, b). The marker must be
    // there: with no arguments at all the count would wrap around.
    return [&]<std::size_t... I>(std::index_sequence<I...>) { return std::make_tuple(std::get<I>(all)...); }
    (std::make_index_sequence<sizeof...(F) - 1>{});
}

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Tests only that the hook can be called. A type with either hook gets the hook codec in both
// directions.
template <class T>
concept HasToJson = requires(std::string& sb, const T& v) {
    T::ToJson(sb, v);
};
template <class T>
concept HasFromJson = requires(FastJson::JsonParser& p) {
    { T::FromJson(p) } -> std::convertible_to<T>;
};
// A class that publicly inherits from a record without declaring fields of its own passes too, and
// is then handled with the base's declaration alone.
template <class T>
concept Record = requires {
    T::zqJsonOwnFields();
    T::zqJsonName();
    typename T::ZqJsonBase;
};
// The pointer carries nothing but the type: it lets the compiler find zqJsonEnumMembers in the
// enumeration's own namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    zqJsonEnumMembers(e);
};

template <class T>
std::tuple<> baseFieldsOf(T*) {
    return {};
}

// Works on a copy, so the base's own table keeps the field visible: marks of 2 (Private) become 6
// in the derived record's table only.
template <class T>
constexpr auto hideIfPrivate(T f) {
    if (f.marks & marks::Private) f.marks |= kHidden;
    return f;
}

// A record's fields in the order both sides use: its own in declaration
// order, then its base's (a base's private ones hidden), and so on upwards.
template <Record R>
constexpr auto allFields() {
    constexpr auto own = R::zqJsonOwnFields();
    using Base = typename R::ZqJsonBase;
    if constexpr (std::is_same_v<Base, NoBase>) {
        return own;
    } else {
        static_assert(std::is_base_of_v<Base, R>, "a record's declared base must be its base class");
        // The recursion brings fields from further up already hidden where they were private, and
        // hiding them again changes nothing.
        constexpr auto inherited =
            std::apply([](auto... f) { return std::make_tuple(hideIfPrivate(f)...); }, allFields<Base>());
        return std::tuple_cat(own, inherited);
    }
}

// Writing, name lookup and readField all use this one tuple, so a field's index means the same in
// each of them.
template <Record R>
inline constexpr auto fieldsOf = allFields<R>();

void warnSkipped(std::string_view record, std::string_view member);

// Dictionary keys must be present and unique.
[[noreturn]] void failKey(const FastJson::JsonParser& p, std::string_view why);
[[noreturn]] void failNotRecord(std::string_view record, std::string_view found);

// Picks the codec by the static type T, which is why callers pass T explicitly where deduction
// could differ.
template <class T>
void write(JsonWriter& w, const T& v) {
    JsonCodec<T>::write(w, v);
}
// Needs a fresh `out`: collection codecs append to it and several codecs return at once on null,
// so old contents would stay.
template <class T>
void read(FastJson::JsonParser& p, T& out) {
    JsonCodec<T>::read(p, out);
}

// Several names separated by ',', or a decimal number.
template <class E>
E parseEnumText(std::string_view text);

} // namespace json

// ---- hooks take precedence over every other form ----
template <class T>
requires(json::HasToJson<T> || json::HasFromJson<T>) struct JsonCodec<T> {
    // The hook appends straight to the output string and is not given the options. The
    // static_assert fires only if this function is used, so a type with FromJson alone can still
    // be read.
    static void write(JsonWriter& w, const T& v) {
        if constexpr (json::HasToJson<T>) {
            T::ToJson(w.out(), v);
        } else {
            static_assert(json::HasToJson<T>, "this type has a FromJson hook but no ToJson hook");
        }
    }
    static void read(FastJson::JsonParser& p, T& out) {
        if constexpr (json::HasFromJson<T>) {
            out = T::FromJson(p);
        } else {
            static_assert(json::HasFromJson<T>, "this type has a ToJson hook but no FromJson hook");
        }
    }
};

// ---- integers, boolean, character ----
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
         !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
         !std::is_same_v<T, char32_t>) struct JsonCodec<T> {
    // signed char and unsigned char count as numbers here, so a byte of 65 is written as 65 and
    // not as a letter.
    static void write(JsonWriter& w, T v) { w.integer(v); }
    static void read(FastJson::JsonParser& p, T& out) { out = p.ReadInteger<T>(); }
};

template <>
struct JsonCodec<bool> {
    static void write(JsonWriter& w, bool v) { w.boolean(v); }
    static void read(FastJson::JsonParser& p, bool& out) { out = p.ReadBool(); }
};

// A UTF-16 unit, written as its number.
template <>
struct JsonCodec<char16_t> {
    static void write(JsonWriter& w, char16_t v) { w.integer(static_cast<std::uint16_t>(v)); }
    static void read(FastJson::JsonParser& p, char16_t& out) { out = static_cast<char16_t>(p.ReadUInt16()); }
};

template <>
struct JsonCodec<float> {
    static void write(JsonWriter& w, float v) { w.number(v); }
    static void read(FastJson::JsonParser& p, float& out) { out = p.ReadFloat(); }
};

template <>
struct JsonCodec<double> {
    static void write(JsonWriter& w, double v) { w.number(v); }
    static void read(FastJson::JsonParser& p, double& out) { out = p.ReadDouble(); }
};

// ---- text: a present string; null reads as "" (std::optional keeps it apart) ----
template <>
struct JsonCodec<std::string> {
    static void write(JsonWriter& w, const std::string& v) { w.string(v); }
    static void read(FastJson::JsonParser& p, std::string& out) {
        p.Trim();
        // The view may lie in the cursor's scratch, so it is copied before anything else is read.
        // On null nothing is assigned and `out` keeps its fresh, empty value.
        if (auto s = p.ReadStringView()) out.assign(*s);
    }
};

// ---- absent values ----
template <class T>
struct JsonCodec<std::optional<T>> {
    static void write(JsonWriter& w, const std::optional<T>& v) {
        if (!v) return w.null();
        json::write(w, *v);
    }
    static void read(FastJson::JsonParser& p, std::optional<T>& out) {
        // The plain text codec would turn null into "", so text is read directly here: null leaves
        // `out` absent, while "" makes it a present, empty string.
        if constexpr (std::is_same_v<T, std::string>) {
            p.Trim();
            if (auto s = p.ReadStringView()) out.emplace(*s);
        } else {
            if (p.ReadIfNull()) return;
            // emplace constructs the value first, so the nested codec gets the fresh object it
            // expects.
            json::read(p, out.emplace());
        }
    }
};

template <class T>
struct JsonCodec<std::unique_ptr<T>> {
    static void write(JsonWriter& w, const std::unique_ptr<T>& v) {
        if (!v) return w.null();
        json::write(w, *v);
    }
    static void read(FastJson::JsonParser& p, std::unique_ptr<T>& out) {
        if (p.ReadIfNull()) return;
        // The pointer owns the object before it is filled, so an exception in the nested read
        // still frees it. T must be default constructible.
        out = std::make_unique<T>();
        json::read(p, *out);
    }
};

// ---- lists and sets ----
namespace json {

template <class C>
void writeSequence(JsonWriter& w, const C& c) {
    using E = typename C::value_type;
    // Returns before the guard is taken, so an empty sequence uses up no level of depth.
    if (c.empty()) return w.raw("[]");
    // Held until the closing bracket, so that everything written by the elements counts as one
    // level deeper.
    JsonWriter::Nest nest(w);
    w.raw('[');
    bool first = true;
    for (const E& e : c) {
        if (!first) w.raw(',');
        first = false;
        write<E>(w, e);
    }
    w.raw(']');
}

// '[', then elements separated by ','; a ']' right after '[' is an empty
// sequence, but a trailing comma is not accepted (the element reader meets ']').
template <class E, class Add>
void readSequence(FastJson::JsonParser& p, Add&& add) {
    // `add` must consume exactly one element, because the next character after it is taken as the
    // separator. E is not used by the body; the element's type is settled inside `add`.
    p.ReadSpecifyChar('[');
    FastJson::JsonParser::Nest nest(p);
    if (p.PeekWithTrim() == ']') {
        p.Read();
        return;
    }
    // Reached only when something other than ']' follows the '[', so at least one element is read.
    for (;;) {
        add(p);
        const char c = p.ReadWithTrim();
        if (c == ',') continue;
        if (c == ']') return;
        throw p.CreateFormatException();
    }
}

} // namespace json

template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static void write(JsonWriter& w, const std::vector<T, A>& v) {
        // vector<bool> packs its elements into bits, so they are taken by index here; the text has
        // the same shape as writeSequence gives.
        if constexpr (std::is_same_v<T, bool>) {
            if (v.empty()) return w.raw("[]");
            JsonWriter::Nest nest(w);
            w.raw('[');
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) w.raw(',');
                w.boolean(v[i]);
            }
            w.raw(']');
        } else {
            json::writeSequence(w, v);
        }
    }
    static void read(FastJson::JsonParser& p, std::vector<T, A>& out) {
        // Null leaves the vector empty, the same result as "[]". Written again, it becomes "[]".
        if (p.ReadIfNull()) return;
        json::readSequence<T>(p, [&](FastJson::JsonParser& q) {
            // For vector<bool>, emplace_back returns a proxy and not a bool&, so json::read could
            // not fill the element in place.
            if constexpr (std::is_same_v<T, bool>) {
                out.push_back(q.ReadBool());
            } else {
                // The reference to the new last element stays valid during the nested read, since
                // nothing else is added to this vector until that read returns.
                json::read(q, out.emplace_back());
            }
        });
    }
};

namespace json {
template <class S>
struct SetCodec {
    using E = typename S::value_type;
    // Elements go out in the container's own order: sorted for std::set, unspecified for
    // unordered_set, so two equal unordered sets can give different text.
    static void write(JsonWriter& w, const S& v) { writeSequence(w, v); }
    static void read(FastJson::JsonParser& p, S& out) {
        if (p.ReadIfNull()) return;
        readSequence<E>(p, [&](FastJson::JsonParser& q) {
            // Elements inside a set are const, so each one is read into a local first and then
            // moved in.
            E e{};
            json::read(q, e);
            out.insert(std::move(e)); // duplicates collapse
        });
    }
};
} // namespace json

template <class T, class C, class A>
struct JsonCodec<std::set<T, C, A>> : json::SetCodec<std::set<T, C, A>> {};
template <class T, class H, class E, class A>
struct JsonCodec<std::unordered_set<T, H, E, A>> : json::SetCodec<std::unordered_set<T, H, E, A>> {};

// ---- dictionaries ----
namespace json {
template <class M>
struct MapCodec {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static void write(JsonWriter& w, const M& m) {
        if (m.empty()) return w.raw("{}");
        JsonWriter::Nest nest(w);
        w.raw('{');
        bool first = true;
        for (const auto& [k, v] : m) {
            if (!first) w.raw(',');
            first = false;
            // A key goes through its type's codec just as a value does, so with integer keys a map
            // from 1 to "a" is written as {1:"a"}, the key without quotes.
            json::write<K>(w, k);
            w.raw(':');
            json::write<V>(w, v);
        }
        w.raw('}');
    }
    // Null leaves the dictionary empty. Keys are read by the codec of K, so the accepted form of a
    // key is the one the writer produces.
    static void read(FastJson::JsonParser& p, M& out) {
        if (p.ReadIfNull()) return;
        p.ReadSpecifyChar('{');
        FastJson::JsonParser::Nest nest(p);
        if (p.PeekWithTrim() == '}') {
            p.Read();
            return;
        }
        for (;;) {
            K key{};
            // Text keys bypass the text codec, which would turn a null key into "" and hide that
            // it is absent.
            if constexpr (std::is_same_v<K, std::string>) {
                p.Trim();
                auto s = p.ReadStringView();
                if (!s) failKey(p, "absent");
                // The key is copied before the value is read, because reading the value may reuse
                // the scratch that the view points into.
                key.assign(*s);
            } else {
                json::read(p, key);
            }
            p.ReadSpecifyChar(':');
            V value{};
            json::read(p, value);
            // emplace does not replace an existing entry, so {"a":1,"a":2} fails on the second
            // "a". The test runs after the value is read, so the reported position lies behind
            // that value.
            if (!out.emplace(std::move(key), std::move(value)).second) failKey(p, "already present");
            const char c = p.ReadWithTrim();
            // Goes straight on to the next key without looking for '}', so unlike a record a
            // dictionary does not accept a trailing comma.
            if (c == ',') continue;
            if (c == '}') return;
            throw p.CreateFormatException();
        }
    }
};
} // namespace json

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> : json::MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct JsonCodec<std::unordered_map<K, V, H, E, A>> : json::MapCodec<std::unordered_map<K, V, H, E, A>> {};

// ---- arrays of any rank ----
template <class T, std::size_t Rank>
struct JsonCodec<MultiArray<T, Rank>> {
    using Array = MultiArray<T, Rank>;

    static void write(JsonWriter& w, const Array& a) {
        const auto& d = a.dims();
        if constexpr (Rank == 1) {
            json::writeSequence(w, a.data());
            return;
        } else {
            if constexpr (Rank == 2) {
                if (d[0] == 0) return w.raw("[[]]");
                // Rows without cells still have to be counted: a 3 by 0 array becomes [[],[],[]],
                // from which the reader recovers both dimensions.
                if (d[1] == 0) {
                    JsonWriter::Nest nest(w);
                    w.raw('[');
                    for (std::size_t r = 0; r < d[0]; ++r) w.raw(r ? ",[]" : "[]");
                    w.raw(']');
                    return;
                }
            } else {
                // The loop below writes a cell before it tests any index, so an array without
                // cells must not reach it. From rank 3 up such an array is written as null.
                for (std::size_t x : d)
                    if (x == 0) return w.null();
            }
            JsonWriter::Nest nest(w);
            for (std::size_t k = 0; k < Rank; ++k) w.raw('[');
            std::array<std::size_t, Rank> index{};
            const auto& data = a.data();
            // `flat` walks the cells with the last index fastest. For 2 by 3 cells 1 to 6, cell 3
            // wraps the last index and gives "],[", and cell 6 wraps both indices, writes "]]" and
            // returns, for [[1,2,3],[4,5,6]]. The return at k == 0 is the only normal way out.
            for (std::size_t flat = 0;; ++flat) {
                json::write<T>(w, data[flat]);
                // Advance the last index; every dimension that wraps closes a bracket.
                std::size_t wrapped = 0;
                std::size_t k = Rank;
                while (k > 0) {
                    --k;
                    if (++index[k] < d[k]) break;
                    index[k] = 0;
                    w.raw(']');
                    ++wrapped;
                    if (k == 0) return;
                }
                w.raw(',');
                // Opens again as many brackets as were just closed, so the depth is back at Rank
                // before the next cell.
                for (std::size_t i = 0; i < wrapped; ++i) w.raw('[');
            }
        }
    }

    // Holds the values while the dimensions are still unknown, since those are settled only at the
    // end of the text. The innermost level fills items and the levels above it fill rows.
    struct Node {
        std::vector<T> items;
        std::vector<Node> rows;
    };

    // Reads one bracketed level and calls itself until depth + 1 equals Rank, where the cells are.
    // All levels share dims, and each of them sets only its own entry.
    static void parse(FastJson::JsonParser& p, std::size_t depth, std::array<std::size_t, Rank>& dims,
                      Node& node) {
        p.ReadSpecifyChar('[');
        FastJson::JsonParser::Nest nest(p);
        if (p.PeekWithTrim() == ']') {
            p.Read();
            return; // an empty row records no length
        }
        std::size_t n = 0;
        for (;;) {
            if (depth + 1 == Rank) json::read(p, node.items.emplace_back());
            else parse(p, depth + 1, dims, node.rows.emplace_back());
            ++n;
            const char c = p.ReadWithTrim();
            if (c == ',') continue;
            if (c == ']') break;
            throw p.CreateFormatException();
        }
        // The last non-empty row at a depth decides the dimension. [[1],[2,3]] gives {2, 2}, and
        // cell (0, 1) keeps the value the array was created with; [[1,2,3],[4,5]] also gives {2,
        // 2}, and check then refuses the row of 3.
        dims[depth] = n;
    }

    // Guarantees that store never indexes past a dimension. Shorter rows pass, longer ones are
    // refused.
    static void check(const Node& node, std::size_t depth, const std::array<std::size_t, Rank>& dims,
                      const FastJson::JsonParser& p) {
        const std::size_t n = depth + 1 == Rank ? node.items.size() : node.rows.size();
        if (n > dims[depth])
            throw JsonOutOfRangeError("a row of " + std::to_string(n) +
                                      " items is longer than its dimension (" + std::to_string(dims[depth]) +
                                      "), " + p.GetExceptionText_());
        for (const Node& r : node.rows) check(r, depth + 1, dims, p);
    }

    // Moves the cells out of the tree, which is not to be used afterwards. Each level sets its own
    // slot of the shared index before it goes deeper. Run check first.
    static void store(Node& node, std::size_t depth, std::array<std::size_t, Rank>& index, Array& a) {
        if (depth + 1 == Rank) {
            for (std::size_t i = 0; i < node.items.size(); ++i) {
                index[depth] = i;
                a.at(index) = std::move(node.items[i]);
            }
            return;
        }
        for (std::size_t i = 0; i < node.rows.size(); ++i) {
            index[depth] = i;
            store(node.rows[i], depth + 1, index, a);
        }
    }

    static void read(FastJson::JsonParser& p, Array& out) {
        if (p.ReadIfNull()) return;
        if constexpr (Rank == 1) {
            std::vector<T> items;
            json::readSequence<T>(p, [&](FastJson::JsonParser& q) { json::read(q, items.emplace_back()); });
            // The array is created with the right length before its storage is replaced, so that
            // dimensions and data agree.
            out = Array({items.size()});
            out.data() = std::move(items);
        } else {
            // Starts at zero because empty rows record nothing: [[],[]] ends as {2, 0}.
            std::array<std::size_t, Rank> dims{};
            Node root;
            parse(p, 0, dims, root);
            // Every row must fit before anything is stored.
            check(root, 0, dims, p);
            // Yields no value when the product of the dimensions cannot be held, so the comparison
            // below never works on a wrapped number.
            const auto cells = Array::elementCount(dims);
            if (!cells)
                throw JsonOutOfRangeError("array dimensions too large to hold, " + p.GetExceptionText_());
            // The tree can be far smaller than the array: 5000 rows of which one has 5000 cells
            // and the others are empty ask for 25,000,000 cells, above the default limit of
            // 16,777,216.
            if (*cells > p.maxArrayElements())
                throw JsonOutOfRangeError(
                    "array of " + std::to_string(*cells) + " cells exceeds the limit of " +
                    std::to_string(p.maxArrayElements()) + ", " + p.GetExceptionText_());
            Array a(dims);
            std::array<std::size_t, Rank> index{};
            store(root, 0, index, a);
            // `out` is replaced only once every cell has been stored.
            out = std::move(a);
        }
    }
};

// ---- enumerations ----
template <class E>
requires std::is_enum_v<E>
struct JsonCodec<E> {
    using U = std::underlying_type_t<E>;
    static void write(JsonWriter& w, E v) {
        // In this mode the number goes out without quotes; the reader tells the two forms apart by
        // the opening quote, so it needs no option.
        if (w.options().enumSerializationMethod == EnumSerializationMethod::UnderlyingValue) {
            return w.integer(static_cast<U>(v));
        }
        w.raw('"');
        if constexpr (json::NamedEnum<E>) {
            for (const auto& m : zqJsonEnumMembers(static_cast<E*>(nullptr))) {
                // The first member with the value wins, so declaration order decides between names
                // for the same value. A combination such as 3 from 1 and 2 has no entry of its own
                // and falls through to the number.
                if (m.value == v) {
                    w.raw(m.name);
                    w.raw('"');
                    return;
                }
            }
        }
        w.integer(static_cast<U>(v)); // a value without a name: its number, still quoted
        w.raw('"');
    }
    static void read(FastJson::JsonParser& p, E& out) {
        if (p.PeekWithTrim() == '"') {
            // The peeked quote means that a string follows, so the result can be dereferenced
            // without a null check.
            auto s = p.ReadStringView();
            out = json::parseEnumText<E>(*s);
        } else {
            // The number is not compared with the declared members, so a value without a name is
            // accepted.
            out = static_cast<E>(p.ReadInteger<U>());
        }
    }
};

template <class E>
E json::parseEnumText(std::string_view text) {
    using U = std::underlying_type_t<E>;
    // Strips spaces and the control characters from tab to carriage return, both around the whole
    // text and around each name in a list.
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r')))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
        return s;
    };
    auto fail = [&]() -> E {
        throw JsonFormatError("requested value '" + std::string(text) + "' was not found");
    };
    std::string_view t = trim(text);
    if (t.empty()) return fail();
    if (FastJson::IsDigit(t.front()) || t.front() == '-' || t.front() == '+') {
        // Leading zeros are part of integer text here ("007" is 7); the
        // cursor's integer read would stop at the first of them.
        std::string digits(t.substr(0, t.front() == '-' || t.front() == '+' ? 1 : 0));
        // The sign is set aside so that only zeros are dropped: "-007" becomes "-7". The size test
        // keeps the last digit, so "000" becomes "0".
        std::string_view rest = t.substr(digits.size());
        while (rest.size() > 1 && rest.front() == '0' && FastJson::IsDigit(rest[1])) rest.remove_prefix(1);
        digits.append(rest);
        FastJson::JsonParser q(digits);
        U v = q.ReadInteger<U>();
        // The number must be the whole text. A list that starts with a number, such as "1,A", is
        // refused.
        if (!q.End()) return fail();
        return static_cast<E>(v);
    }
    if constexpr (NamedEnum<E>) {
        // Names are combined by OR: if A is 1 and B is 2, "A, B" gives 3. Names must match
        // exactly, including case.
        U combined = 0;
        while (true) {
            const std::size_t comma = t.find(',');
            const std::string_view name = trim(t.substr(0, comma));
            bool found = false;
            for (const auto& m : zqJsonEnumMembers(static_cast<E*>(nullptr))) {
                if (m.name == name) {
                    combined = static_cast<U>(combined | static_cast<U>(m.value));
                    found = true;
                    break;
                }
            }
            // Also catches empty parts, so "A," and "A,,B" are refused.
            if (!found) return fail();
            if (comma == std::string_view::npos) break;
            t = t.substr(comma + 1);
        }
        return static_cast<E>(combined);
    } else {
        // Without declared names only numeric text can be read.
        return fail();
    }
}

// ---- records ----
template <json::Record R>
requires(!json::HasToJson<R> && !json::HasFromJson<R>) struct JsonCodec<R> {
    static void write(JsonWriter& w, const R& v) {
        JsonWriter::Nest nest(w);
        w.raw('{');
        bool first = true;
        // The comma fold visits the fields in tuple order. Each field has its own lambda, so the
        // return below skips that one field and not the rest.
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if (f.marks & (json::marks::NonSerialized | json::kHidden)) return;
                        // `first` changes only when a field is really written, so skipped fields
                        // at the start leave no stray comma.
                        w.raw(first ? "\"" : ",\"");
                        first = false;
                        // The name goes out unescaped, so a declared name must not contain a
                        // quote, a backslash or a control character.
                        w.raw(f.name);
                        w.raw("\":");
                        using M = typename std::decay_t<decltype(f)>::Type;
                        json::write<M>(w, v.*(f.member));
                    }(),
                    ...);
            },
            json::fieldsOf<R>);
        w.raw('}');
    }

    // Hidden fields are counted too, which keeps indices in step with fieldsOf. The same number
    // serves as "no such field".
    static constexpr std::size_t kFields = std::tuple_size_v<std::decay_t<decltype(json::fieldsOf<R>)>>;
    // The names a member may match, by field; hidden fields match none.
    struct Names {
        std::array<std::string_view, kFields> name{};
        std::array<bool, kFields> visible{};
    };
    // Built at compile time; k advances with every field, hidden or not. Fields marked
    // NonSerialized stay visible, because they are still read.
    static constexpr Names names = [] {
        Names n;
        std::size_t k = 0;
        std::apply(
            [&](const auto&... f) {
                ((n.name[k] = f.name, n.visible[k] = !(f.marks & json::kHidden), ++k), ...);
            },
            json::fieldsOf<R>);
        return n;
    }();

    // The field a member names, kFields when none. Members mostly come in
    // the fields' order (as written): the one after the last match is
    // tried first, so a member usually costs one comparison.
    static std::size_t fieldNamed(std::string_view name, std::size_t hint) {
        // The bound is tested first, since the hint equals kFields after the last field has
        // matched.
        if (hint < kFields && names.visible[hint] && names.name[hint] == name) return hint;
        // Takes the first visible field of that name, so a record's own field comes before an
        // inherited one of the same name unless the hint already pointed at the latter.
        for (std::size_t k = 0; k < kFields; ++k)
            if (names.visible[k] && names.name[k] == name) return k;
        return kFields;
    }

    // Stores the member's value into field `which`.
    template <std::size_t... I>
    static void readField(FastJson::JsonParser& p, R& out, std::size_t which, std::index_sequence<I...>) {
        (void)((I == which && ([&] {
                    // Turns the runtime index into a compile-time one, as every field has a type
                    // of its own. `I == which &&` runs the lambda for the matching index alone,
                    // and its true result ends the || chain.
                    const auto& f = std::get<I>(json::fieldsOf<R>);
                    using M = typename std::decay_t<decltype(f)>::Type;
                    auto& slot = out.*(f.member);
                    // The value read replaces the field's default (or an earlier
                    // occurrence of the member) whole: codecs read into a fresh value,
                    // so a list or dictionary default is not merged into, and null
                    // leaves a nullable field absent.
                    slot = M{};
                    json::read<M>(p, slot);
                    return true;
                }())) ||
               ...);
    }

    static void read(FastJson::JsonParser& p, R& out) {
        // Null leaves the record as it came in, with its default field values.
        if (p.ReadIfNull()) return;
        p.Trim();
        const char c = p.Peek();
        if (c != '{') {
            // Not an object: read what is there (a string or a raw token) so
            // that the failure names it.
            std::string found =
                c == '"' ? std::string(p.ReadStringView().value_or("")) : std::string(p.ReadToken());
            json::failNotRecord(R::zqJsonName(), found);
        }
        p.ReadSpecifyChar('{');
        FastJson::JsonParser::Nest nest(p);
        std::size_t hint = 0;
        for (;;) {
            const char d = p.PeekWithTrim();
            // Tested at the top of each round, which covers both the empty object and a '}' after
            // a comma.
            if (d == '}') {
                p.Read();
                return;
            }
            if (d != '"') throw p.CreateFormatException();
            // A name without escapes is viewed in the text; only an escaped one
            // (decoded into the cursor's scratch, which the value may reuse) is kept.
            std::string_view name = *p.ReadStringView();
            std::string decoded;
            const std::string_view text = p.jsonText();
            // The name may point into a different buffer from the text. std::less orders such
            // pointers reliably, while a plain < between them has no specified result.
            const std::less<const char*> before;
            if (before(name.data(), text.data()) || before(text.data() + text.size(), name.data())) {
                decoded.assign(name);
                // The view now refers to the local copy, which lives until the end of this round
                // and so outlasts both the value's read and the warning.
                name = decoded;
            }
            p.ReadSpecifyChar(':');
            const std::size_t which = fieldNamed(name, hint);
            if (which < kFields) {
                readField(p, out, which, std::make_index_sequence<kFields>{});
                // With fields id, name, values and a text lacking name, the hint after id is 1;
                // "values" misses there, the scan finds 2 and the hint becomes 3. An unknown
                // member leaves the hint where it was.
                hint = which + 1;
            } else {
                // The value must be consumed even though it is dropped, or the separator check
                // below would meet it. A malformed value throws here, before the warning is
                // logged.
                p.SkipValue();
                json::warnSkipped(R::zqJsonName(), name);
            }
            const char e = p.ReadWithTrim();
            if (e == ',') continue; // so "{...,}" is accepted
            if (e == '}') return;
            throw p.CreateFormatException();
        }
    }
};

// ---- the engine's value kinds (platform/engine/math.h, color.h; platform/base/clock.h) ----
namespace json {
// Writes a flat array of exactly N numbers. It takes no depth guard, as nothing can nest inside
// it.
template <std::size_t N>
void writeFloats(JsonWriter& w, const std::array<float, N>& v) {
    w.raw('[');
    for (std::size_t i = 0; i < N; ++i) {
        if (i) w.raw(',');
        w.number(v[i]);
    }
    w.raw(']');
}

// Accepts exactly N numbers and no null. For N = 3, [1,2] fails where the second comma is expected
// and [1,2,3,4] fails where ']' is expected.
template <std::size_t N>
std::array<float, N> readFloats(FastJson::JsonParser& p) {
    std::array<float, N> v{};
    p.ReadSpecifyChar('[');
    for (std::size_t i = 0; i < N; ++i) {
        if (i) p.ReadSpecifyChar(',');
        v[i] = p.ReadFloat();
    }
    p.ReadSpecifyChar(']');
    return v;
}

// None of these forms depends on a template parameter, so their bodies are in json_codec.cpp and
// the codecs below just forward to them.
void writeColor32(JsonWriter& w, const Color32& c);
Color32 readColor32(FastJson::JsonParser& p);
void writeHash128(JsonWriter& w, const Hash128& h);
Hash128 readHash128(FastJson::JsonParser& p);
std::string FastJsonHash128ToString(const Hash128& h);
Hash128 parseHash128(std::string_view text);
void writeDate(JsonWriter& w, const DateTime& d);
DateTime readDate(FastJson::JsonParser& p);
DateTime parseDate(std::string_view text);
} // namespace json

template <>
struct JsonCodec<Vector2> {
    // The components have no names in the text, so write and read must keep the same order here
    // and in the codecs below.
    static void write(JsonWriter& w, const Vector2& v) { json::writeFloats<2>(w, {v.x, v.y}); }
    static void read(FastJson::JsonParser& p, Vector2& out) {
        auto v = json::readFloats<2>(p);
        out = {v[0], v[1]};
    }
};
template <>
struct JsonCodec<Vector3> {
    static void write(JsonWriter& w, const Vector3& v) { json::writeFloats<3>(w, {v.x, v.y, v.z}); }
    static void read(FastJson::JsonParser& p, Vector3& out) {
        auto v = json::readFloats<3>(p);
        out = {v[0], v[1], v[2]};
    }
};
template <>
struct JsonCodec<Vector4> {
    static void write(JsonWriter& w, const Vector4& v) { json::writeFloats<4>(w, {v.x, v.y, v.z, v.w}); }
    static void read(FastJson::JsonParser& p, Vector4& out) {
        auto v = json::readFloats<4>(p);
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct JsonCodec<Quaternion> {
    static void write(JsonWriter& w, const Quaternion& v) { json::writeFloats<4>(w, {v.x, v.y, v.z, v.w}); }
    static void read(FastJson::JsonParser& p, Quaternion& out) {
        auto v = json::readFloats<4>(p);
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct JsonCodec<Rect> {
    static void write(JsonWriter& w, const Rect& v) {
        // The last two numbers are the size, not the opposite corner.
        json::writeFloats<4>(w, {v.x, v.y, v.width, v.height});
    }
    static void read(FastJson::JsonParser& p, Rect& out) {
        auto v = json::readFloats<4>(p);
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct JsonCodec<Color> {
    // Alpha comes last here, whereas the text form of Color32 puts it first.
    static void write(JsonWriter& w, const Color& v) { json::writeFloats<4>(w, {v.r, v.g, v.b, v.a}); }
    static void read(FastJson::JsonParser& p, Color& out) {
        auto v = json::readFloats<4>(p);
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct JsonCodec<Color32> {
    static void write(JsonWriter& w, const Color32& v) { json::writeColor32(w, v); }
    static void read(FastJson::JsonParser& p, Color32& out) { out = json::readColor32(p); }
};
template <>
struct JsonCodec<json::Hash128> {
    static void write(JsonWriter& w, const json::Hash128& v) { json::writeHash128(w, v); }
    static void read(FastJson::JsonParser& p, json::Hash128& out) { out = json::readHash128(p); }
};
template <>
struct JsonCodec<DateTime> {
    // The text form stops at whole seconds, so anything finer does not survive a write and a read.
    static void write(JsonWriter& w, const DateTime& v) { json::writeDate(w, v); }
    static void read(FastJson::JsonParser& p, DateTime& out) { out = json::readDate(p); }
};

} // namespace zq
