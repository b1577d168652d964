/*
 * Holds one value per instance and hands the whole vector to the asset under a key. The usable
 * length is kept apart from the vector's size and limits writes, so key and capacity must be set
 * before use.
 */
#include "render/instancing/group_array.h"

#include "render/instancing/instance_group_helper.h"
#include "render/instancing/renderer_asset.h"

#include <type_traits>

namespace zq::EasyGPUInstancing {

template <class T>
void GroupArray<T>::setInitCapacity(int capacity) {
    length = capacity > 0 ? capacity : 0;
    array.assign(static_cast<std::size_t>(length), T{});
}

template <class T>
void GroupArray<T>::OnCapacityIncreased(int newCapacity) {
    // Storage is resized before the length, and existing entries stay in place.
    InstanceGroupHelper::ResizeArray(array, newCapacity);
    length = newCapacity;
}

template <class T>
void GroupArray<T>::SyncData(RendererAsset* asset) {
    if (!asset) return;
    if constexpr (std::is_same_v<T, float>)
        asset->SetFloatArray(key, array);
    else
        asset->SetVec4Array(key, array);
}

template <class T>
void GroupArray<T>::Dispose() {
    key.clear();
    for (int i = 0; i < length && static_cast<std::size_t>(i) < array.size(); ++i) array[static_cast<std::size_t>(i)] = T{};
    // Zero length makes set skip every write until a capacity is given again.
    length = 0;
}

template class GroupArray<float>;
template class GroupArray<Vector4>;

} // namespace zq::EasyGPUInstancing
