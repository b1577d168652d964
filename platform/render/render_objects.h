/*
 * Declares a renderer feature whose settings choose which culled renderers are drawn again, when
 * and with what material; its pass refers back to the feature and reads the filter and material
 * only when it runs.
 */
#pragma once
#include "platform/render/render_pass_event.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>
#include <string>

namespace zq {

class Material;

// The pipeline's feature that draws chosen objects again at a point of the
// frame, optionally with an override material.
class RenderObjects : public ScriptableRendererFeature {
public:
    static constexpr const char* kTypeName = "RenderObjects";
    const char* typeName() const override { return kTypeName; }

    enum class RenderQueueType { Opaque, Transparent };
    struct FilterSettings {
        RenderQueueType renderQueueType = RenderQueueType::Opaque;
        // One bit a layer; -1 sets them all.
        int layerMask = -1;
    };
    struct Settings {
        std::string passTag = "RenderObjectsFeature";
        RenderPassEvent Event = RenderPassEvent::AfterRenderingOpaques;
        FilterSettings filterSettings;
        std::shared_ptr<Material> overrideMaterial;
        // Used only while overrideMaterial is set.
        int overrideMaterialPassIndex = 0;
    };
    Settings settings;

    RenderObjects();
    ~RenderObjects() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;

private:
    class Pass;
    // Empty until Create or the first AddRenderPasses. The renderer is given a raw pointer, so the
    // feature must outlive its use.
    std::unique_ptr<Pass> pass_;
};

} // namespace zq
