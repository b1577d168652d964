#pragma once
#include "platform/base/process_state.h"
#include "platform/engine/ref.h"

#include <mutex>

namespace zq {

// The single instance of a manager component, used as a base
// (class ZqFooMgr : public Component, public ComponentInstance<ZqFooMgr>):
// set by the component when it is created (or by whoever adds it, where the
// class does not set it itself), read by everyone else as ZqFooMgr::Instance().
// Held weakly, so it reads as null once the component is destroyed. Main
// thread only, like the components themselves.
template <class T>
class ComponentInstance {
public:
    static T* Instance() { return ref().get(); }
    static void SetInstance(T* c) {
        static std::once_flag once;
        std::call_once(once, [] { detail::registerSingletonReset(&ComponentInstance::ResetInstance); });
        ref() = Ref<T>(c);
    }
    static void ResetInstance() { ref().reset(); }

protected:
    ComponentInstance() = default;
    ~ComponentInstance() = default;

private:
    static Ref<T>& ref() {
        static Ref<T> r;
        return r;
    }
};

} // namespace zq
