/*
 * Picks renderers in two steps: Cull keeps those on the wanted layers, and DrawRenderers narrows
 * that result by layer, render queue and shader pass into one draw record. Both keep the order in
 * which the pipeline lists its renderers.
 */
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/shader.h"

#include <algorithm>

namespace zq {

namespace {
bool onLayers(const Renderer& r, int mask) {
    // The shift is made unsigned so that a mask of -1 takes all layers. A mask of 5 has bits 0 and
    // 2 set, so layer 2 gives 5 >> 2 = 1 and passes, while layer 1 gives 2 and fails.
    return (static_cast<unsigned>(mask) >> (r.gameObject().layer() & 31)) & 1u;
}
} // namespace

CullingResults ScriptableRenderContext::Cull(const ScriptableCullingParameters& parameters) const {
    CullingResults out;
    for (const Renderer* r : pipeline_.renderers())
        if (onLayers(*r, parameters.cullingMask)) out.visibleRenderers.push_back(r);
    return out;
}

void ScriptableRenderContext::DrawRenderers(const CullingResults& cull, const DrawingSettings& drawing,
                                            const FilteringSettings& filtering, const RenderStateBlock& stateBlock) {
    RenderCommand& c = emit(RenderCommandKind::DrawRenderers);
    c.renderState = stateBlock;
    c.destination = colorAttachment_;
    c.passTags = drawing.shaderPassNames;
    c.perObjectData = drawing.perObjectData;
    c.sortingCriteria = static_cast<int>(drawing.sorting);
    for (const Renderer* r : cull.visibleRenderers) {
        if (!onLayers(*r, filtering.layerMask)) continue;
        const Material* m = r->drawnMaterial();
        // Without a material the default queue stands in for this test, but the tag test below
        // still leaves the renderer out.
        const int queue = m ? m->renderQueue() : Shader::kDefaultRenderQueue;
        // Both bounds are inclusive: an upper bound of 2500 takes queue 2500 and drops 2501.
        if (queue < filtering.renderQueueRange.lowerBound || queue > filtering.renderQueueRange.upperBound)
            continue;
        // A shader pass is tagged by its name in the stand-in's shaders.
        const bool tagged =
            m && m->shader &&
            std::any_of(drawing.shaderPassNames.begin(), drawing.shaderPassNames.end(),
                        [&](const std::string& tag) { return m->shader->FindPass(tag) >= 0; });
        if (tagged) c.renderers.push_back(r);
    }
    c.count = static_cast<int>(c.renderers.size());
    if (drawing.overrideMaterial) {
        // Set before the snapshot, which looks the pass name up by this index. The override does
        // not affect the filtering above, which reads each renderer's own material.
        c.pass = drawing.overrideMaterialPassIndex;
        snapshot(c, drawing.overrideMaterial.get());
    }
}

} // namespace zq
