/*
 * Turns the baked parallel lists of tags and matrices into a map, then answers per-frame look-ups
 * from it. Init has to run first; until then each look-up gives the identity.
 */
#include "render/instancing/instancing_animation_clip.h"

#include "platform/base/log.h"

#include <algorithm>

namespace zq::EasyGPUInstancing {

void InstancingAnimationClip::Init() {
    if (!tagNames) return;
    // Names and matrices pair up by index, so lists of unequal size are rejected whole.
    if (!tagMatrices || tagMatrices->size() != tagNames->size()) {
        EngineLog::instance().error("Init animation info failed. Tag matrix error.");
        return;
    }
    // Replaces any earlier map, so a repeated Init starts afresh.
    matricesGroupByTarg.emplace();
    for (std::size_t i = 0; i < tagNames->size(); ++i) {
        const std::string& tag = (*tagNames)[i];
        // A repeated tag keeps its first matrices.
        if (!matricesGroupByTarg->emplace(tag, (*tagMatrices)[i].matrices).second)
            EngineLog::instance().error("An item with the same key has already been added. Key: " + tag);
    }
}

Matrix4x4 InstancingAnimationClip::GetMatrixListByTag(const std::string& tag, int index) const {
    if (matricesGroupByTarg) {
        auto it = matricesGroupByTarg->find(tag);
        if (it != matricesGroupByTarg->end() && !it->second.empty()) {
            const int last = static_cast<int>(it->second.size()) - 1;
            // With 30 frames, index 35 reads frame 29 and -1 reads frame 0. The empty check above
            // matters: last would be -1, an invalid upper bound for clamp.
            return it->second[static_cast<std::size_t>(std::clamp(index, 0, last))];
        }
    }
    return Matrix4x4::identity();
}

} // namespace zq::EasyGPUInstancing
