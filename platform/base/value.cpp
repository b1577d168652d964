/*
 * Reads, compares and prints a value held in a variant whose index is its kind, so Kind and the
 * variant's alternatives must stay in the same order. The readers convert between number kinds
 * only and give a fallback or null for other kinds instead of throwing. Engine objects are held
 * weakly, so isNull(), asObject() and toString() can change their answer once the object is
 * destroyed.
 */
#include "platform/base/value.h"

#include <cstdio>

namespace zq {

// Nullness depends on what a held reference points at; zero, false and an empty text are not null.
bool Value::isNull() const {
    switch (kind()) {
    case Kind::Nil:
        return true;
    case Kind::EngineObject:
        return std::get<ObjectWeak>(v_).expired();
    case Kind::Lua: {
        auto& r = std::get<std::shared_ptr<LuaRef>>(v_);
        return !r || !r->valid();
    }
    case Kind::Any:
        return std::get<BoxedAny>(v_).ptr == nullptr;
    default:
        return false;
    }
}

bool Value::asFlag(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

std::int64_t Value::asInteger(std::int64_t fallback) const {
    switch (kind()) {
    case Kind::Integer:
        return std::get<std::int64_t>(v_);
    case Kind::Float:
        return static_cast<std::int64_t>(std::get<float>(v_));
    case Kind::Double:
        return static_cast<std::int64_t>(std::get<double>(v_));
    default:
        return fallback;
    }
}

double Value::asNumber(double fallback) const {
    switch (kind()) {
    case Kind::Integer:
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Float:
        return std::get<float>(v_);
    case Kind::Double:
        return std::get<double>(v_);
    default:
        return fallback;
    }
}

// The pointer leads into this value, so it is good only until the value is changed or destroyed.
const std::string* Value::asText() const { return std::get_if<std::string>(&v_); }

ObjectPtr Value::asObject() const {
    if (auto* w = std::get_if<ObjectWeak>(&v_)) return w->lock();
    return nullptr;
}

std::shared_ptr<LuaRef> Value::asLua() const {
    if (auto* r = std::get_if<std::shared_ptr<LuaRef>>(&v_)) return *r;
    return nullptr;
}

bool Value::operator==(const Value& o) const {
    // Kinds are compared first, so integer 1 and double 1.0 differ, and so do nil and a destroyed
    // engine object.
    if (v_.index() != o.v_.index()) return false;
    switch (kind()) {
    case Kind::Nil:
        return true;
    case Kind::EngineObject: {
        auto& a = std::get<ObjectWeak>(v_);
        auto& b = std::get<ObjectWeak>(o.v_);
        // Ownership is compared instead of the results of lock(), which is null for a destroyed
        // object and would make two different dead ones equal.
        return !a.owner_before(b) && !b.owner_before(a);
    }
    case Kind::Lua: {
        auto& a = std::get<std::shared_ptr<LuaRef>>(v_);
        auto& b = std::get<std::shared_ptr<LuaRef>>(o.v_);
        // One shared handle equals itself even after its Lua state is closed; two separate handles
        // must both be valid before their identities count.
        if (a == b) return true;
        return a && b && a->valid() && b->valid() && a->identity() == b->identity();
    }
    case Kind::Any:
        return std::get<BoxedAny>(v_).ptr == std::get<BoxedAny>(o.v_).ptr;
    case Kind::Flag:
        return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Kind::Integer:
        return std::get<std::int64_t>(v_) == std::get<std::int64_t>(o.v_);
    case Kind::Float:
        return std::get<float>(v_) == std::get<float>(o.v_);
    case Kind::Double:
        return std::get<double>(v_) == std::get<double>(o.v_);
    case Kind::Text:
        return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    }
    return false;
}

std::string Value::toString() const {
    char buf[64];
    switch (kind()) {
    case Kind::Nil:
        return "nil";
    case Kind::Flag:
        return std::get<bool>(v_) ? "true" : "false";
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(v_));
    case Kind::Float:
        // Nine digits bring a float back exactly, as 17 do for a double; 0.1f prints as
        // 0.100000001.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(v_)));
        return buf;
    case Kind::Double:
        std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v_));
        return buf;
    case Kind::Text:
        return std::get<std::string>(v_);
    case Kind::EngineObject: {
        // The locked pointer keeps the object alive while its name and type are read.
        auto p = asObject();
        return p ? p->name() + " (" + p->typeName() + ")" : "null";
    }
    case Kind::Lua:
        return isNull() ? "nil" : "lua value";
    case Kind::Any:
        return isNull() ? "null" : std::get<BoxedAny>(v_).type.name();
    }
    return {};
}

const char* kindName(Value::Kind k) {
    switch (k) {
    case Value::Kind::Nil:
        return "nil";
    case Value::Kind::Flag:
        return "flag";
    case Value::Kind::Integer:
        return "integer";
    case Value::Kind::Float:
        return "float";
    case Value::Kind::Double:
        return "double";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::EngineObject:
        return "engine object";
    case Value::Kind::Lua:
        return "lua value";
    case Value::Kind::Any:
        return "object";
    }
    return "?";
}

} // namespace zq
