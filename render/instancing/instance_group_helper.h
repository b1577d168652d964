#pragma once
#include <memory>
#include <vector>

namespace zq::EasyGPUInstancing {

class IRendererGroup;
class RendererAsset;

struct InstanceGroupHelper {
    // The group type of the asset's bake type; null for a missing asset, an
    // unknown bake type, or clip names that differ only in case (one error
    // line names them).
    static std::shared_ptr<IRendererGroup> CreateGroup(RendererAsset* asset);

    // Grows (or shrinks) to n entries, the old ones kept at the front.
    template <class T>
    static void ResizeArray(std::vector<T>& array, int n) {
        if (n < 0 || static_cast<std::size_t>(n) == array.size()) return;
        array.resize(static_cast<std::size_t>(n));
    }
    template <class T>
    static void CopyList(const std::vector<T>* from, std::vector<T>* to) {
        if (!from || !to || from == to) return;
        to->assign(from->begin(), from->end());
    }
};

} // namespace zq::EasyGPUInstancing
