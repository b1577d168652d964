#pragma once
#include "platform/base/delegate.h"
#include "platform/base/value.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

// A delegate taking one object argument, made a type of its own per Tag so
// that the object kind and the Lua kind of handler stay distinct overloads.
template <class Tag>
class ValueHandler : public Delegate<void(const Value&)> {
public:
    using Base = Delegate<void(const Value&)>;

    ValueHandler() = default;
    ValueHandler(std::nullptr_t) {}
    // Wraps a delegate as it is, identity included (the Lua layer builds its
    // handlers with Delegate::withKey so two made from one function are equal).
    explicit ValueHandler(Base d) : Base(std::move(d)) {}

    static ValueHandler of(void (*f)(const Value&)) { return ValueHandler(Base::of(f)); }
    template <class T>
    static ValueHandler of(T* obj, void (T::*m)(const Value&)) {
        return ValueHandler(Base::of(obj, m));
    }
    template <class T>
    static ValueHandler of(const std::shared_ptr<T>& obj, void (T::*m)(const Value&)) {
        return ValueHandler(Base::of(obj, m));
    }
    template <class F>
    static ValueHandler from(F&& f) {
        return ValueHandler(Base::from(std::forward<F>(f)));
    }
    static ValueHandler withKey(DelegateKey key, Function f) {
        return ValueHandler(Base::withKey(key, std::move(f)));
    }
};

struct EventObjectHandlerTag;
struct EventLuaHandlerTag;

// The five kinds of event handler; each id keeps one ordered list per kind.
using EventNoneHandler = Delegate<void()>;
using EventIntHandler = Delegate<void(std::int32_t)>;
using EventFloatHandler = Delegate<void(float)>;
using EventObjectHandler = ValueHandler<EventObjectHandlerTag>;
// Handed the argument as a Lua value: nil, a boxed number or flag, or the object.
using EventLuaHandler = ValueHandler<EventLuaHandlerTag>;

// An ordered list of one kind of handler. Lists are never changed in place: a
// registration swaps in a new list, so a send that is walking one carries on
// with the list it started with, and copies of a handler set share lists.
// Empty lists are held as null.
template <class H>
using HandlerList = std::shared_ptr<const std::vector<H>>;

// Which argument a timer event carries (bits of TimerEvent::paramType).
enum class ParamType : int { NONE = 1, INT = 2, FLOAT = 4, OBJECT = 8 };

constexpr int operator|(int bits, ParamType p) { return bits | static_cast<int>(p); }
constexpr bool hasParam(int bits, ParamType p) { return (bits & static_cast<int>(p)) != 0; }

} // namespace zq
