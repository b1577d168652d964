#pragma once
// The FlatBuffers table accessor under every configuration record and
// sub-table, and the macros that give a class one accessor set per field of
// its schema table (the field lists are generated from the .fbs files).
//
// Accessor shapes, for a field X:
//   scalar            X()                         0 when absent
//   string            X() -> optional<string>     nullopt when absent
//   nested table T    X() -> optional<T>;  GetX(T& obj) -> T* (null, obj untouched, when absent)
//   vector            GetX(j); XLength(); GetXList() -> optional<vector> (nullopt when empty)
//     of scalars      GetX(j) -> element, 0 past the end
//     of strings      GetX(j) -> optional<string>, nullopt past the end
//     of tables T     GetX(j) -> optional<T>; GetX(T& obj, j) -> T*, null past the end
// Every call reads the buffer again. Element getters check their index, so a
// fixed index that the data lacks reads as absent rather than out of bounds.
#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zq {

using CfgBytes = std::vector<std::uint8_t>;
// The bytes of one table file, shared by every record and sub-table read
// from it; they live as long as the last of those.
using CfgBuffer = std::shared_ptr<const CfgBytes>;

// The accessor class over a generated FlatBuffers table type (sub-tables).
template <class Fb>
struct CfgAccessorOf;

class CfgTable {
public:
    CfgTable() = default;
    virtual ~CfgTable() = default;
    CfgTable(const CfgTable&) = default;
    CfgTable& operator=(const CfgTable&) = default;

    // Points the accessor at the table at byte `position` of `buffer`
    // (a buffer that has passed the verifier) and returns it. A position
    // outside the buffer leaves it unbound.
    CfgTable& init(std::uint32_t position, CfgBuffer buffer) {
        buffer_ = std::move(buffer);
        table_ = nullptr;
        if (buffer_ && position < buffer_->size())
            table_ = reinterpret_cast<const flatbuffers::Table*>(buffer_->data() + position);
        return *this;
    }
    bool IsBound() const { return table_ != nullptr; }
    std::uint32_t Position() const {
        return table_ ? static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(table_) -
                                                   buffer_->data())
                      : 0;
    }
    const CfgBuffer& Buffer() const { return buffer_; }

    // Used by the accessor helpers: binds to a table already inside buffer.
    void bindTable(const CfgBuffer& buffer, const void* table) {
        buffer_ = buffer;
        table_ = static_cast<const flatbuffers::Table*>(table);
    }

protected:
    CfgBuffer buffer_;
    const flatbuffers::Table* table_ = nullptr;
};

namespace cfg_detail {

inline std::optional<std::string> str(const flatbuffers::String* s) {
    if (!s) return std::nullopt;
    return s->str();
}

template <class Fb>
using AccessorT = typename CfgAccessorOf<Fb>::type;

template <class Fb>
std::optional<AccessorT<Fb>> table(const CfgBuffer& buffer, const Fb* t) {
    if (!t) return std::nullopt;
    AccessorT<Fb> out;
    out.bindTable(buffer, t);
    return out;
}

template <class Fb>
AccessorT<Fb>* repoint(AccessorT<Fb>& obj, const CfgBuffer& buffer, const Fb* t) {
    if (!t) return nullptr;
    obj.bindTable(buffer, t);
    return &obj;
}

inline bool inRange(std::uint32_t size, int j) { return j >= 0 && static_cast<std::uint32_t>(j) < size; }

template <class V>
struct Vec;

// Scalars.
template <class E>
struct Vec<flatbuffers::Vector<E>> {
    static_assert(std::is_arithmetic_v<E>);
    using V = flatbuffers::Vector<E>;
    using Item = E;
    using ListItem = E;
    static constexpr bool kTables = false;
    static Item get(const CfgBuffer&, const V* v, int j) {
        return v && inRange(v->size(), j) ? v->Get(static_cast<flatbuffers::uoffset_t>(j)) : E{};
    }
    static ListItem item(const CfgBuffer& b, const V* v, int j) { return get(b, v, j); }
};

template <>
struct Vec<flatbuffers::Vector<flatbuffers::Offset<flatbuffers::String>>> {
    using V = flatbuffers::Vector<flatbuffers::Offset<flatbuffers::String>>;
    using Item = std::optional<std::string>;
    using ListItem = std::string;
    static constexpr bool kTables = false;
    static Item get(const CfgBuffer&, const V* v, int j) {
        if (!v || !inRange(v->size(), j)) return std::nullopt;
        return str(v->Get(static_cast<flatbuffers::uoffset_t>(j)));
    }
    static ListItem item(const CfgBuffer& b, const V* v, int j) {
        return get(b, v, j).value_or(std::string());
    }
};

template <class Fb>
struct Vec<flatbuffers::Vector<flatbuffers::Offset<Fb>>> {
    using V = flatbuffers::Vector<flatbuffers::Offset<Fb>>;
    using Item = std::optional<AccessorT<Fb>>;
    using ListItem = AccessorT<Fb>;
    static constexpr bool kTables = true;
    static Item get(const CfgBuffer& b, const V* v, int j) {
        if (!v || !inRange(v->size(), j)) return std::nullopt;
        return table(b, v->Get(static_cast<flatbuffers::uoffset_t>(j)));
    }
    static ListItem item(const CfgBuffer& b, const V* v, int j) { return get(b, v, j).value_or(ListItem{}); }
};

template <class Fb>
AccessorT<Fb>* repointAt(AccessorT<Fb>& obj, const CfgBuffer& b,
                         const flatbuffers::Vector<flatbuffers::Offset<Fb>>* v, int j) {
    if (!v || !inRange(v->size(), j)) return nullptr;
    return repoint(obj, b, v->Get(static_cast<flatbuffers::uoffset_t>(j)));
}

template <class V>
int length(const V* v) {
    return v ? static_cast<int>(v->size()) : 0;
}

// The whole vector as a new list; none when it has no elements.
template <class V>
std::optional<std::vector<typename Vec<V>::ListItem>> list(const CfgBuffer& b, const V* v) {
    int n = length(v);
    if (n == 0) return std::nullopt;
    std::vector<typename Vec<V>::ListItem> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) out.push_back(Vec<V>::item(b, v, j));
    return out;
}

// The flatbuffers table a root position points at, once the buffer verified.
template <class Fb>
bool verifyRoot(const CfgBytes& bytes) {
    flatbuffers::Verifier v(bytes.data(), bytes.size());
    return v.VerifyBuffer<Fb>(nullptr);
}

} // namespace cfg_detail

} // namespace zq

// The generated table type behind one field accessor.
#define ZQ_CFG_FIELD_TYPE(Name)                                                                              \
    std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const FbType&>().Name())>>
#define ZQ_CFG_FIELD_PTR(Name) (table_ ? fb()->Name() : nullptr)

// Opens an accessor class over the generated table type Fb.
#define ZQ_CFG_VIEW(Fb)                                                                                      \
public:                                                                                                      \
    using FbType = Fb;                                                                                       \
    const FbType* fb() const { return reinterpret_cast<const FbType*>(table_); }

#define ZQ_CFG_ACCESSOR(SHAPE, Name) ZQ_CFG_##SHAPE(Name)

#define ZQ_CFG_SCALAR(Name)                                                                                  \
    auto Name() const { return table_ ? fb()->Name() : decltype(fb()->Name()){}; }

#define ZQ_CFG_STRING(Name)                                                                                  \
    std::optional<std::string> Name() const { return ::zq::cfg_detail::str(ZQ_CFG_FIELD_PTR(Name)); }

#define ZQ_CFG_TABLE(Name)                                                                                   \
    std::optional<::zq::cfg_detail::AccessorT<ZQ_CFG_FIELD_TYPE(Name)>> Name() const {                       \
        return ::zq::cfg_detail::table(buffer_, ZQ_CFG_FIELD_PTR(Name));                                     \
    }                                                                                                        \
    ::zq::cfg_detail::AccessorT<ZQ_CFG_FIELD_TYPE(Name)>* Get##Name(                                         \
        ::zq::cfg_detail::AccessorT<ZQ_CFG_FIELD_TYPE(Name)>& obj) const {                                   \
        return ::zq::cfg_detail::repoint(obj, buffer_, ZQ_CFG_FIELD_PTR(Name));                              \
    }

#define ZQ_CFG_VECTOR(Name)                                                                                  \
    using Name##Vec = ::zq::cfg_detail::Vec<ZQ_CFG_FIELD_TYPE(Name)>;                                        \
    typename Name##Vec::Item Get##Name(int j) const {                                                        \
        return Name##Vec::get(buffer_, ZQ_CFG_FIELD_PTR(Name), j);                                           \
    }                                                                                                        \
    template <class T = typename Name##Vec::ListItem>                                                        \
    requires(Name##Vec::kTables) T* Get##Name(T& obj, int j) const {                                         \
        return ::zq::cfg_detail::repointAt(obj, buffer_, ZQ_CFG_FIELD_PTR(Name), j);                         \
    }                                                                                                        \
    int Name##Length() const { return ::zq::cfg_detail::length(ZQ_CFG_FIELD_PTR(Name)); }                    \
    std::optional<std::vector<typename Name##Vec::ListItem>> Get##Name##List() const {                       \
        return ::zq::cfg_detail::list(buffer_, ZQ_CFG_FIELD_PTR(Name));                                      \
    }

// The FlatBuffers root constructors of an accessor class: the accessor at the
// root of a buffer whose root table is this type; none when the buffer does
// not verify as one.
#define ZQ_CFG_ROOT_VIEW(Type)                                                                               \
    static std::optional<Type> GetRootAs##Type(::zq::CfgBuffer buffer) {                                     \
        Type obj;                                                                                            \
        if (!GetRootAs##Type(std::move(buffer), obj)) return std::nullopt;                                   \
        return obj;                                                                                          \
    }                                                                                                        \
    static Type* GetRootAs##Type(::zq::CfgBuffer buffer, Type& obj) {                                        \
        if (!buffer || !::zq::cfg_detail::verifyRoot<FbType>(*buffer)) return nullptr;                       \
        auto root = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buffer->data());                         \
        obj.init(root, std::move(buffer));                                                                   \
        return &obj;                                                                                         \
    }
