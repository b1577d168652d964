#pragma once
#include "platform/base/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

namespace zq {

// A value held by the Lua side (a function, table or userdata kept alive in
// the registry). The Lua layer implements it; everything below it only passes
// it around. Once its Lua state is closed, valid() is false.
class LuaRef {
public:
    virtual ~LuaRef() = default;
    virtual bool valid() const = 0;
    // Identity of the referenced Lua value, stable while it lives.
    virtual const void* identity() const = 0;
};

// Any other C++ object boxed by shared ownership (message records, lists...).
struct BoxedAny {
    std::shared_ptr<void> ptr;
    std::type_index type = typeid(void);
};

// The boxed value passed through events, bindings and records: what the
// engine's "object" parameter carries. Engine objects are held weakly.
class Value {
public:
    enum class Kind { Nil, Flag, Integer, Float, Double, Text, EngineObject, Lua, Any };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const ObjectPtr& o) : v_(ObjectWeak(o)) {}
    Value(ObjectWeak o) : v_(std::move(o)) {}
    Value(std::shared_ptr<LuaRef> r) : v_(std::move(r)) {}

    template <class T>
    static Value box(std::shared_ptr<T> p) {
        Value v;
        v.v_ = BoxedAny{std::static_pointer_cast<void>(std::move(p)), typeid(T)};
        return v;
    }

    // A boxed object whose type is known only at run time (the Lua layer
    // hands back what it was given).
    static Value boxed(BoxedAny a) {
        Value v;
        v.v_ = std::move(a);
        return v;
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    // Nil, or an engine object that has been destroyed, or a closed Lua value.
    bool isNull() const;
    bool isNumber() const {
        return kind() == Kind::Integer || kind() == Kind::Float || kind() == Kind::Double;
    }

    bool asFlag(bool fallback = false) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const; // numbers truncate toward zero
    double asNumber(double fallback = 0) const;
    const std::string* asText() const;
    ObjectPtr asObject() const;
    template <class T>
    std::shared_ptr<T> asObjectOf() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }
    std::shared_ptr<LuaRef> asLua() const;
    // The boxed C++ object of an Any value, whatever its type; else null.
    const BoxedAny* asBoxed() const { return std::get_if<BoxedAny>(&v_); }
    template <class T>
    std::shared_ptr<T> unbox() const {
        if (auto* b = std::get_if<BoxedAny>(&v_); b && b->type == typeid(T))
            return std::static_pointer_cast<T>(b->ptr);
        return nullptr;
    }

    // Same kind and same value; engine objects, Lua values and boxed objects by identity.
    bool operator==(const Value& o) const;
    std::string toString() const;

private:
    std::variant<std::monostate, bool, std::int64_t, float, double, std::string, ObjectWeak,
                 std::shared_ptr<LuaRef>, BoxedAny>
        v_;
};

const char* kindName(Value::Kind k);

} // namespace zq
