/*
 * Draws again the renderers a camera has already culled, narrowed by queue and layer, through one
 * pass that the feature owns, refreshes and enqueues in AddRenderPasses.
 */
#include "platform/render/render_objects.h"

#include "platform/engine/game_object.h"
#include "platform/render/rendering_data.h"
#include "platform/render/renderer.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"

namespace zq {

class RenderObjects::Pass : public ScriptableRenderPass {
public:
    explicit Pass(RenderObjects& feature) : feature_(feature) {}
    void Execute(ScriptableRenderContext& context, RenderingData& data) override {
        const Settings& s = feature_.settings;
        const auto& from =
            s.filterSettings.renderQueueType == RenderQueueType::Opaque ? data.opaque : data.transparent;
        // The cast turns a layerMask of -1 into all bits set, so every layer passes; a mask of 4
        // keeps only layer 2.
        const unsigned mask = static_cast<unsigned>(s.filterSettings.layerMask);
        std::vector<const Renderer*> chosen;
        for (const Renderer* r : from)
            if ((mask >> (r->gameObject().layer() & 31)) & 1u) chosen.push_back(r);
        // The material's pass index counts only with an override material; without one, -1 goes in
        // its place.
        context.DrawRenderers(chosen, s.overrideMaterial,
                              s.overrideMaterial ? s.overrideMaterialPassIndex : -1);
    }

private:
    RenderObjects& feature_;
};

RenderObjects::RenderObjects() = default;
// Defined here, where Pass is complete, because unique_ptr needs its destructor.
RenderObjects::~RenderObjects() = default;

void RenderObjects::Create() { pass_ = std::make_unique<Pass>(*this); }

void RenderObjects::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!pass_) Create();
    // Name and event are set on every call, so edited settings apply without another Create.
    pass_->name = name.empty() ? settings.passTag : name;
    pass_->renderPassEvent = settings.Event;
    renderer.EnqueuePass(pass_.get());
}

} // namespace zq
