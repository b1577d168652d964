/*
 * Keeps a table of Java class names whose static methods, fields and constructors are C++
 * functions and values, and routes calls by name to them. A call is recorded, looked up under mu_,
 * then run with the lock released; failed lookups surface as JavaException. Messages go the other
 * way: they are posted to the attached main-thread queue and handed to the receiving components of
 * a named object. The call record has its own mutex, callsMu_, which is never held together with
 * mu_.
 */
#include "platform/android/java_world.h"

#include "platform/android/android_java_proxy.h"
#include "platform/android/java_message_receiver.h"
#include "platform/android/java_object.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/game_object.h"

namespace zq {

JavaWorld& JavaWorld::instance() {
    static JavaWorld w;
    return w;
}

void JavaWorld::defineStatic(std::string className, std::string method, StaticMethod fn) {
    std::lock_guard lk(mu_);
    // The first definition of a method, field or constructor creates the class entry, and defining
    // the same name again replaces the earlier one.
    classes_[std::move(className)].methods[std::move(method)] = std::move(fn);
}

void JavaWorld::defineStaticField(std::string className, std::string field, Value value) {
    std::lock_guard lk(mu_);
    classes_[std::move(className)].fields[std::move(field)] = std::move(value);
}

void JavaWorld::defineConstructor(std::string className, Constructor fn) {
    std::lock_guard lk(mu_);
    classes_[std::move(className)].constructor = std::move(fn);
}

std::shared_ptr<JavaObject> JavaWorld::construct(std::string_view className,
                                                 const std::vector<Value>& args) const {
    // Recorded before the lookup, so a construction that then throws still shows in the record,
    // under the method name "<init>".
    record({std::string(className), "<init>", args, std::this_thread::get_id()});
    Constructor fn;
    {
        std::lock_guard lk(mu_);
        auto c = classes_.find(className);
        if (c == classes_.end())
            throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
        if (!c->second.constructor)
            throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + ".<init>");
        fn = c->second.constructor;
    }
    // Runs on the copy with mu_ released, so a constructor may itself define or call classes here.
    auto o = fn(args);
    if (!o) throw JavaException("java.lang.InstantiationException: " + std::string(className));
    return o;
}

void JavaWorld::removeClass(std::string_view className) {
    std::lock_guard lk(mu_);
    // A call that has already copied its function still runs to its end after the class is gone;
    // later calls get ClassNotFoundException.
    if (auto it = classes_.find(className); it != classes_.end()) classes_.erase(it);
}

bool JavaWorld::hasClass(std::string_view className) const {
    std::lock_guard lk(mu_);
    return classes_.find(className) != classes_.end();
}

Value JavaWorld::callStatic(std::string_view className, std::string_view method,
                            const std::vector<Value>& args) const {
    record({std::string(className), std::string(method), args, std::this_thread::get_id()});
    StaticMethod fn;
    {
        std::lock_guard lk(mu_);
        auto c = classes_.find(className);
        if (c == classes_.end())
            throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
        auto m = c->second.methods.find(method);
        if (m == c->second.methods.end())
            throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + "." +
                                std::string(method));
        fn = m->second;
    }
    // Called outside the lock: a method may call back into the world.
    return fn(args);
}

Value JavaWorld::getStaticField(std::string_view className, std::string_view field) const {
    // Unlike method calls, field reads leave no entry in the call record.
    std::lock_guard lk(mu_);
    auto c = classes_.find(className);
    if (c == classes_.end())
        throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
    auto f = c->second.fields.find(field);
    if (f == c->second.fields.end())
        throw JavaException("java.lang.NoSuchFieldError: " + std::string(className) + "." +
                            std::string(field));
    return f->second;
}

void JavaWorld::attachMainThread(MainThreadQueue* queue) {
    // The queue is not owned. Passing null detaches it, and because sendMessage posts while
    // holding mu_, no further post reaches the old queue once this returns.
    std::lock_guard lk(mu_);
    mainQueue_ = queue;
}

void JavaWorld::sendMessage(std::string objectName, std::string method, std::optional<std::string> text) {
    std::lock_guard lk(mu_);
    // With no queue attached the message is dropped without a log line.
    if (!mainQueue_) return;
    mainQueue_->post(
        [objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
            // The name is resolved when the queued work runs, not when the message was sent, so an
            // object created in between still gets it.
            GameObject* target = GameObject::find(objectName);
            if (!target) {
                EngineLog::instance().warning("SendMessage: no object \"" + objectName + "\" for " + method);
                return;
            }
            bool taken = false;
            // A copy: a receiver may add or destroy components.
            std::vector<Ref<Component>> receivers;
            for (std::size_t i = 0; i < target->componentCount(); ++i)
                receivers.emplace_back(&target->componentAt(i));
            // Delivery does not stop at the first taker: with two receivers answering true and
            // false, both are called and no warning is logged. Components added during the loop
            // miss this message.
            for (auto& c : receivers) {
                auto* r = dynamic_cast<JavaMessageReceiver*>(c.get());
                if (r && r->onJavaMessage(method, text)) taken = true;
            }
            if (!taken)
                EngineLog::instance().warning("SendMessage: \"" + objectName + "\" has no receiver for " +
                                              method);
        });
}

void JavaWorld::record(JavaCall call) const {
    // Entries keep the order in which calls began: if A calls B from its body, A is listed before
    // B.
    std::lock_guard lk(callsMu_);
    calls_.push_back(std::move(call));
}

std::vector<JavaCall> JavaWorld::calls() const {
    // Returns a snapshot, so the caller can walk it while other threads go on recording.
    std::lock_guard lk(callsMu_);
    return calls_;
}

std::vector<JavaCall> JavaWorld::callsTo(std::string_view method) const {
    std::lock_guard lk(callsMu_);
    std::vector<JavaCall> out;
    // Matches on the method name alone, whatever the class: constructing two different classes
    // gives two entries for "<init>".
    for (auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

std::size_t JavaWorld::countCalls(std::string_view method) const { return callsTo(method).size(); }

void JavaWorld::clearCalls() {
    std::lock_guard lk(callsMu_);
    calls_.clear();
}

Value toJava(const Value& v) { return v; }
Value toJava(std::nullptr_t) { return Value(); }
// A null pointer becomes the same default Value that nullptr gives, not a box holding null, so
// both forms of null look alike to the called method.
Value toJava(const std::shared_ptr<JavaObject>& o) { return o ? Value::box(o) : Value(); }
Value toJava(const std::shared_ptr<AndroidJavaProxy>& p) { return p ? Value::box(p) : Value(); }

} // namespace zq
