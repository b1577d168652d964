#pragma once
#include "platform/engine/math.h"
#include "render/instancing/i_group_array.h"

#include <string>
#include <vector>

namespace zq::EasyGPUInstancing {

// The shared body of the float and the 4-vector arrays.
template <class T>
class GroupArray : public IGroupArray {
public:
    std::string key;
    int length = 0;
    std::vector<T> array;

    void setArrayKey(const std::string& k) override { key = k; }
    void setInitCapacity(int capacity) override;
    void OnCapacityIncreased(int newCapacity) override;
    void SyncData(RendererAsset* asset) override;
    void Dispose() override;

    // Zero beyond the array.
    T get(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)]
                                                                              : T{};
    }
    // Skipped at or beyond the usable length.
    void set(int index, T value) {
        if (index >= 0 && index < length && static_cast<std::size_t>(index) < array.size())
            array[static_cast<std::size_t>(index)] = value;
    }
};

extern template class GroupArray<float>;
extern template class GroupArray<Vector4>;

} // namespace zq::EasyGPUInstancing
