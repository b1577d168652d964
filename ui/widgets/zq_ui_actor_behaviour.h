#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {

class Renderer;
class ZqActorLoader;
struct ZqActorProfile;
struct ZqTODData;

// Lights a 3D model shown in a window. The window holds one with the
// lighting data (todData, actorProfile); the model's template holds another
// on its root that lists the renderers to light. SetRendererBlock hands the
// window's lighting to the model's renderers through their property blocks,
// with the first light probe as custom-provided probe lighting.
class ZqUIActorBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqUIActorBehaviour"; }

    std::shared_ptr<ZqTODData> todData;
    std::shared_ptr<const ZqActorProfile> actorProfile;
    std::vector<Ref<Renderer>> listRenderer;

    const char* ShaderProp_BackPos = "_BackPos";
    const char* ShaderProp_BackColor = "_BackColor";
    const char* ShaderProp_BackIntensity = "_BackIntensity";
    const char* ShaderProp_SoftnessOptimized = "SOFTNESS_OPTIMIZED";

    void SetRendererBlock(ZqActorLoader* actorLoader);
    void SetBlock(Renderer* renderer);
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
