#pragma once
#include "core/json/json_codec.h"

#include <array>
#include <string_view>
#include <tuple>

// Declaring records and enumerations for FastJson (see docs/ARCHITECTURE.md).
//
//   struct HintInfo {
//       std::vector<std::vector<std::string>> MainHint;
//       std::vector<std::vector<std::string>> SubHint;
//       ZQ_JSON_RECORD(HintInfo, MainHint, SubHint)
//   };
//
// A field written as (name, marks) carries marks from zq::json::marks:
// NonSerialized (never written) and Private (not seen by derived records),
// combinable with '|'. ZQ_JSON_RECORD_BASE(Type, Base, ...) lists a record's
// own fields; the base's follow them.

#define ZQ_PP_PARENS ()
#define ZQ_PP_EXPAND(...) ZQ_PP_EXPAND3(ZQ_PP_EXPAND3(ZQ_PP_EXPAND3(ZQ_PP_EXPAND3(__VA_ARGS__))))
#define ZQ_PP_EXPAND3(...) ZQ_PP_EXPAND2(ZQ_PP_EXPAND2(ZQ_PP_EXPAND2(ZQ_PP_EXPAND2(__VA_ARGS__))))
#define ZQ_PP_EXPAND2(...) ZQ_PP_EXPAND1(ZQ_PP_EXPAND1(ZQ_PP_EXPAND1(ZQ_PP_EXPAND1(__VA_ARGS__))))
#define ZQ_PP_EXPAND1(...) __VA_ARGS__
// Up to 256 items.
#define ZQ_PP_FOR_EACH(macro, ...) __VA_OPT__(ZQ_PP_EXPAND(ZQ_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZQ_PP_FOR_EACH_STEP(macro, a1, ...)                                                                  \
    macro(a1) __VA_OPT__(ZQ_PP_FOR_EACH_AGAIN ZQ_PP_PARENS(macro, __VA_ARGS__))
#define ZQ_PP_FOR_EACH_AGAIN() ZQ_PP_FOR_EACH_STEP

#define ZQ_PP_CAT(a, b) ZQ_PP_CAT_I(a, b)
#define ZQ_PP_CAT_I(a, b) a##b
#define ZQ_PP_SECOND(a, b, ...) b
#define ZQ_PP_IS_PAREN(x) ZQ_PP_IS_PAREN_CHECK(ZQ_PP_IS_PAREN_PROBE x)
#define ZQ_PP_IS_PAREN_CHECK(...) ZQ_PP_SECOND(__VA_ARGS__, 0, ~)
#define ZQ_PP_IS_PAREN_PROBE(...) ~, 1

#define ZQ_JSON_FIELD_ITEM(x) ZQ_PP_CAT(ZQ_JSON_FIELD_ITEM_, ZQ_PP_IS_PAREN(x))(x)
#define ZQ_JSON_FIELD_ITEM_0(x) ::zq::json::field(#x, &ZqJsonSelf::x, 0u),
#define ZQ_JSON_FIELD_ITEM_1(x) ZQ_JSON_FIELD_MARKED x
#define ZQ_JSON_FIELD_MARKED(x, ...)                                                                         \
    ::zq::json::field(#x, &ZqJsonSelf::x, [] {                                                               \
        using namespace ::zq::json::marks;                                                                   \
        return static_cast<unsigned>(__VA_ARGS__);                                                           \
    }()),

#define ZQ_JSON_RECORD_BASE(Type, Base, ...)                                                                 \
    using ZqJsonBase = Base;                                                                                 \
    static constexpr std::string_view zqJsonName() { return #Type; }                                         \
    static constexpr auto zqJsonOwnFields() {                                                                \
        using ZqJsonSelf = Type;                                                                             \
        return ::zq::json::fieldList(                                                                        \
            ZQ_PP_FOR_EACH(ZQ_JSON_FIELD_ITEM, __VA_ARGS__)::zq::json::EndFields{});                         \
    }

#define ZQ_JSON_RECORD(Type, ...) ZQ_JSON_RECORD_BASE(Type, ::zq::json::NoBase, __VA_ARGS__)

// Member names of an enumeration, at namespace scope beside it (found by
// argument-dependent lookup). ZQ_JSON_NESTED_ENUM is the form for an
// enumeration declared inside a class, written in that class.
#define ZQ_JSON_ENUM_ITEM(x) ::zq::json::EnumMember<ZqJsonEnum>{#x, ZqJsonEnum::x},
#define ZQ_JSON_ENUM_MEMBERS(Type, ...)                                                                      \
    constexpr auto zqJsonEnumMembers(Type*) {                                                                \
        using ZqJsonEnum = Type;                                                                             \
        return std::array{ZQ_PP_FOR_EACH(ZQ_JSON_ENUM_ITEM, __VA_ARGS__)};                                   \
    }
#define ZQ_JSON_ENUM(Type, ...) [[maybe_unused]] ZQ_JSON_ENUM_MEMBERS(Type, __VA_ARGS__)
#define ZQ_JSON_NESTED_ENUM(Type, ...) friend ZQ_JSON_ENUM_MEMBERS(Type, __VA_ARGS__)
