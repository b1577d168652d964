#pragma once
#include "platform/base/process_state.h"

#include <memory>
#include <mutex>

namespace zq {

// The process-wide instance of one of the platform's own tables (the
// content stand-in's readers and decoders), used as a base
// (class Foo : public ProcessInstance<Foo>): made on first use, forgotten by
// resetSingletons() like the managers' single instances, which live above
// the platform. Other instances of the class may still be made (a test's
// own table). Main thread only.
template <class T>
class ProcessInstance {
public:
    static T& Instance() {
        std::unique_ptr<T>& p = slot();
        if (!p) {
            static std::once_flag once;
            std::call_once(once, [] { detail::registerSingletonReset(&ProcessInstance::ResetInstance); });
            p = std::make_unique<T>();
        }
        return *p;
    }
    static void ResetInstance() { slot().reset(); }

protected:
    ProcessInstance() = default;
    ~ProcessInstance() = default;

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> p;
        return p;
    }
};

} // namespace zq
