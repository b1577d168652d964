#pragma once
#include "platform/base/object.h"
#include "platform/engine/ref.h"

#include <unordered_map>

namespace zq {

// Which copy instantiate() made of each object and component of the original
// tree, so that references inside the tree can follow the copy. A reference
// to anything outside the original tree is left as it is.
class ObjectRemap {
public:
    void add(const Object& original, Object& copy) { copies_[&original] = &copy; }
    // The copy of original; null when it is not part of the copied tree.
    Object* copyOf(const Object* original) const {
        auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }
    template <class T>
    void apply(Ref<T>& ref) const {
        if (T* p = ref.get())
            if (auto* c = dynamic_cast<T*>(copyOf(p))) ref = Ref<T>(c);
    }
    std::size_t size() const { return copies_.size(); }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

} // namespace zq
