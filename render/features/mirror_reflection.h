#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "render/features/planar_reflections.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

class Camera;
class Material;
class RenderTexture;
class ZqUIBlurEffect;

// A planar mirror: its planar reflection renders what the mirror sees, and
// before a camera draws the mirror the reflection is blurred by the
// object's blur effect and handed to its materials as "_ReflectionTex".
// Without a blur effect the materials are left alone.
class MirrorReflection : public Component {
public:
    const char* typeName() const override { return "MirrorReflection"; }
    MirrorReflection() = default;
    MirrorReflection(const MirrorReflection& o) : Component(o), planarSettings(o.planarSettings) {}

    PlanarReflections::PlanarReflectionSettings planarSettings;
    Ref<PlanarReflections> _planarReflections;
    std::vector<std::shared_ptr<Material>> materials;
    Ref<ZqUIBlurEffect> blur;
    std::shared_ptr<RenderTexture> m_ReflectionTexture;
    // Set while the step below runs, so a render it causes does not run it
    // again.
    static inline bool s_InsideRendering = false;

    // The step before a camera draws the mirror.
    void OnWillRenderObject(Camera& camera);

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t willRender_ = 0;
};

} // namespace zq
