#include "platform/android/java_world.h"

namespace zq {

JavaWorld& JavaWorld::instance() {
    static JavaWorld w;
    return w;
}

void JavaWorld::defineStatic(std::string className, std::string method, StaticMethod fn) {
    std::lock_guard lk(mu_);
    classes_[std::move(className)][std::move(method)] = std::move(fn);
}

void JavaWorld::removeClass(std::string_view className) {
    std::lock_guard lk(mu_);
    if (auto it = classes_.find(className); it != classes_.end()) classes_.erase(it);
}

bool JavaWorld::hasClass(std::string_view className) const {
    std::lock_guard lk(mu_);
    return classes_.find(className) != classes_.end();
}

Value JavaWorld::callStatic(std::string_view className, std::string_view method, const std::vector<Value>& args) const {
    StaticMethod fn;
    {
        std::lock_guard lk(mu_);
        auto c = classes_.find(className);
        if (c == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
        auto m = c->second.find(method);
        if (m == c->second.end())
            throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + "." + std::string(method));
        fn = m->second;
    }
    // Called outside the lock: a method may call back into the world.
    return fn(args);
}

} // namespace zq
