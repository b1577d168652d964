/*
 * Compares each feature's state with the one remembered under its name and logs a difference;
 * without a pipeline or renderer the frame is skipped.
 */
#include "devtools/tools/render_feature_console.h"

#include "platform/base/log.h"
#include "platform/render/quality_settings.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/universal_render_pipeline_asset.h"

namespace zq {

void RenderFeatureConsole::lateUpdate() {
    auto asset = QualitySettings::current().renderPipeline();
    ScriptableRenderer* r = asset ? asset->GetRenderer(0) : nullptr;
    if (!r) return;
    for (const auto& f : r->rendererFeatures()) {
        // try_emplace leaves a known entry alone, so the old state is still there to compare; a
        // new entry is logged at once.
        auto [it, added] = seen_.try_emplace(f->name, f->isActive());
        if (!added && it->second == f->isActive()) continue;
        it->second = f->isActive();
        EngineLog::instance().info("render: feature " + f->name + (f->isActive() ? " on" : " off"));
    }
}

} // namespace zq
