#pragma once
#include "config/cfg_table.h"

#include <cstdint>
#include <stdexcept>

namespace zq {

// The base of every configuration record: one row of a table file, read from
// the file's bytes on every access. Records are created empty by
// ConfigFactory and then pointed at their row.
class CfgBase : public CfgTable {
public:
    explicit CfgBase(bool hasParsed = true) : HasParsed(hasParsed) {}

    // Field 0 of the row, the key the loader keeps it under; 0 when absent.
    std::int32_t Id() const { return table_ ? table_->GetField<std::int32_t>(4, 0) : 0; }

    // True once ParseSelfClass has run, or when the type has nothing to parse.
    bool HasParsed;

    // Derives lookup structures from the row, once; may throw CfgError.
    virtual void ParseSelfClass() {}
    // Diagnostic hook; nothing prints.
    virtual void Print() {}
};

// A table file or row that cannot be used; the message says why.
class CfgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zq

// The members every record class adds: its generated table and list types,
// its root constructors and a copy of itself for the factory.
#define ZQ_CFG_RECORD(Type)                                                                                  \
    ZQ_CFG_VIEW(::zq::fbs::Type)                                                                             \
    using FbListType = ::zq::fbs::Type##List;                                                                \
    static std::shared_ptr<Type> GetRootAs##Type(::zq::CfgBuffer buffer) {                                   \
        auto obj = std::make_shared<Type>();                                                                 \
        if (!GetRootAs##Type(std::move(buffer), *obj)) return nullptr;                                       \
        return obj;                                                                                          \
    }                                                                                                        \
    static Type* GetRootAs##Type(::zq::CfgBuffer buffer, Type& obj) {                                        \
        if (!buffer || !::zq::cfg_detail::verifyRoot<FbType>(*buffer)) return nullptr;                       \
        auto root = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buffer->data());                         \
        obj.init(root, std::move(buffer));                                                                   \
        return &obj;                                                                                         \
    }

// A record class with no parse step: its accessors and nothing else.
#define ZQ_CFG_DEFINE_RECORD(Type)                                                                           \
    class Type : public ::zq::CfgBase {                                                                      \
        ZQ_CFG_RECORD(Type)                                                                                  \
        ZQ_FBS_FIELDS_##Type(ZQ_CFG_ACCESSOR)                                                                \
    };
