#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class GameObject;

// Timed showing and hiding of meshes, counted from when the tool is enabled.
class MeshShowHideTool : public Component {
public:
    struct MeshItem {
        Ref<GameObject> mesh;
        float showDelay = 0;
        // Below 0: shown for good once shown.
        float duration = 0;
    };
    // Below these a delay or duration counts as none.
    static constexpr float kNone = 0.01f;

    std::vector<MeshItem> listMeshItem;
    float calcTime = 0;

    void onEnable() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void warnMissing(std::size_t index);
    std::vector<bool> warned_;
};

} // namespace zq
