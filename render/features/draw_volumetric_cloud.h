#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {

class Camera;
class Light;
class Material;
class Mesh;

// A volumetric cloud faked by one quad drawn horizontalStackSize times,
// stacked down the world's up axis from its top. It is on only while the
// quality manager is there with the volumetric-cloud bit set; then, when it
// casts shadows at quality level 2, its main light casts soft shadows, the
// soft-shadow filter following bit 256; otherwise the filter is off and the
// light casts none. It checks again when it starts and on every 2101, and
// each switching on rebuilds the stack from where the object is then.
class DrawVolumetricCloud : public Component {
public:
    // One instanced draw holds at most this many quads.
    static constexpr int kMaxStackSize = 1023;

    const char* typeName() const override { return "DrawVolumetricCloud"; }
    DrawVolumetricCloud() = default;
    DrawVolumetricCloud(const DrawVolumetricCloud& o)
        : Component(o), horizontalStackSize(o.horizontalStackSize), cloudHeight(o.cloudHeight),
          quadMesh(o.quadMesh), cloudMaterial(o.cloudMaterial), m_camera(o.m_camera), MainLight(o.MainLight),
          matrices(o.matrices), castShadows(o.castShadows), useGpuInstancing(o.useGpuInstancing),
          hasInit(o.hasInit) {}

    int horizontalStackSize = 20;
    float cloudHeight = 1;
    std::shared_ptr<Mesh> quadMesh;
    std::shared_ptr<Material> cloudMaterial;
    float offset = 0;
    int layer = 0;
    // Null: every camera.
    Ref<Camera> m_camera;
    Ref<Light> MainLight;
    std::vector<Matrix4x4> matrices;
    bool castShadows = false;
    bool useGpuInstancing = false;
    // Set by content that brings its own stack: the set-up is skipped.
    bool hasInit = false;

    // Switches itself and the main light by the quality switches.
    void Check();
    // Builds the stack from the object's placement.
    void SetUp();

    void start() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    EventNoneHandler onGfx_;
    bool listening_ = false;
};

} // namespace zq
