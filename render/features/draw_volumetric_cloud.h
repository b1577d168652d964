#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>

namespace zq {

class Light;
class Material;
class Mesh;

// A volumetric cloud faked by one quad drawn many times up the world's up
// axis. It is on only while the quality manager is there with the
// volumetric-cloud bit set; then, when it casts shadows at quality level 2,
// its main light casts soft shadows, the soft-shadow filter following bit
// 256; otherwise the filter is off and the light casts none. It checks again
// when it starts and on every 2101.
class DrawVolumetricCloud : public Component {
public:
    const char* typeName() const override { return "DrawVolumetricCloud"; }
    DrawVolumetricCloud() = default;
    DrawVolumetricCloud(const DrawVolumetricCloud& o)
        : Component(o), castShadows(o.castShadows), mainLight(o.mainLight), quad(o.quad),
          material(o.material), layerCount(o.layerCount) {}

    bool castShadows = false;
    Ref<Light> mainLight;
    std::shared_ptr<Mesh> quad;
    std::shared_ptr<Material> material;
    int layerCount = 32;

    // Switches itself and the main light by the quality switches.
    void Check();

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    EventNoneHandler onGfx_;
    bool listening_ = false;
};

} // namespace zq
