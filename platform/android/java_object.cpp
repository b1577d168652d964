/*
 * Implements the simulated Java objects and the bridge handle to them. A call on a handle passes
 * its null check, is recorded in JavaWorld, then runs the function registered under that name.
 * Fields and methods sit behind one mutex per object, so several threads may use the same object.
 */
#include "platform/android/java_object.h"

#include <thread>

namespace zq {

void JavaObject::setField(std::string name, Value v) {
    std::lock_guard lk(mu_);
    fields_[std::move(name)] = std::move(v);
}

void JavaObject::defineMethod(std::string name, Method fn) {
    std::lock_guard lk(mu_);
    methods_[std::move(name)] = std::move(fn);
}

Value JavaObject::field(std::string_view name) const {
    std::lock_guard lk(mu_);
    auto f = fields_.find(name);
    if (f == fields_.end())
        throw JavaException("java.lang.NoSuchFieldError: " + className_ + "." + std::string(name));
    return f->second;
}

Value JavaObject::call(std::string_view method, const std::vector<Value>& args) const {
    // Recorded before the lookup, so a call to an undefined method also shows in the record.
    JavaWorld::instance().record({className_, std::string(method), args, std::this_thread::get_id()});
    Method fn;
    {
        std::lock_guard lk(mu_);
        auto m = methods_.find(method);
        if (m == methods_.end())
            throw JavaException("java.lang.NoSuchMethodError: " + className_ + "." + std::string(method));
        // Copied out so that it runs without the lock: a method may read or set fields of its own
        // object, which would otherwise deadlock.
        fn = m->second;
    }
    return fn(args);
}

void AndroidJavaObject::Dispose() {
    if (!o_) return;
    // Recorded while the object is still held, since its class name is needed. A second Dispose
    // returns above and records nothing.
    JavaWorld::instance().record({o_->className(), "<release>", {}, std::this_thread::get_id()});
    o_.reset();
}

Value AndroidJavaObject::Get(std::string_view field) const {
    if (!o_) throw JavaException("java.lang.NullPointerException: field " + std::string(field) + " of null");
    return o_->field(field);
}

Value AndroidJavaObject::callWith(std::string_view method, const std::vector<Value>& args) const {
    if (!o_) throw JavaException("java.lang.NullPointerException: " + std::string(method) + " on null");
    return o_->call(method, args);
}

} // namespace zq
