/*
 * Gives out layer indices found by name and a fixed list of shader name prefixes. The layer
 * accessors share one holder, so the first call to whichever comes first resolves all five names,
 * and later calls read the kept integers until the singletons are reset.
 */
#include "world/quality/zq_game_const.h"

#include "core/common/zq_singleton.h"
#include "platform/render/layer_mask.h"

namespace zq {

namespace {

// Looked up when first asked for, then kept (forgotten by resetSingletons).
struct Layers : ZqSingleton<Layers> {
    int Default = LayerMask::NameToLayer("Default");
    int Actor = LayerMask::NameToLayer("Actor");
    int UI = LayerMask::NameToLayer("UI");
    int HighlightActor = LayerMask::NameToLayer("HighlightActor");
    int PostProcess = LayerMask::NameToLayer("PostProcessing");
};

} // namespace

int ZqGameConst::Layer_Default() { return Layers::Instance().Default; }
int ZqGameConst::Layer_Actor() { return Layers::Instance().Actor; }
int ZqGameConst::Layer_UI() { return Layers::Instance().UI; }
int ZqGameConst::Layer_HighlightActor() { return Layers::Instance().HighlightActor; }
int ZqGameConst::Layer_PostProcess() { return Layers::Instance().PostProcess; }

const std::vector<std::string>& ZqGameConst::ListPauseFxShaderName() {
    // Built on the first call and not part of the resettable holder, so the returned reference
    // stays valid across resetSingletons.
    static const std::vector<std::string> names{
        "ZqFw/Particles/Distort_Alpha_Blended", "ZqFw/Particles/Distort_Additive",
        "ZqFw/Particles/UV_Move_Alpha_Blended", "ZqFw/Particles/UV_Move_Additive"};
    return names;
}

} // namespace zq
