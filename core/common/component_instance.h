#pragma once
#include "platform/engine/ref.h"

namespace zq {

// The single instance of a manager component: set by the component when it
// is created (or by whoever adds it, where the class does not set it itself),
// read by everyone else. Held weakly, so it reads as null once the component
// is destroyed.
template <class T>
class ComponentInstance {
public:
    static T* Get() { return ref().get(); }
    static void Set(T* c) { ref() = Ref<T>(c); }

private:
    static Ref<T>& ref() {
        static Ref<T> r;
        return r;
    }
};

} // namespace zq
