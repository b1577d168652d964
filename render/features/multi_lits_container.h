#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Light;

// Publishes up to ten point lights as global shader arrays for shaders that
// add them by hand, a tenth of a second after it starts.
class MultiLitsContainer : public Component {
public:
    static constexpr int kMaxLights = 10;

    const char* typeName() const override { return "MultiLitsContainer"; }
    MultiLitsContainer() = default;
    MultiLitsContainer(const MultiLitsContainer& o)
        : Component(o), pointLightList(o.pointLightList), multiLitDistance(o.multiLitDistance) {}

    std::vector<Ref<Light>> pointLightList;
    float multiLitDistance = 1;

    void start() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;
    // The publishing; a list longer than the arrays gives its first ten,
    // with one warning.
    void Init();
};

} // namespace zq
