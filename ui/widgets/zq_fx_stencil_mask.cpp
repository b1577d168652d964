/*
 * Copies five stencil settings into the materials of the renderers under its object, once, at
 * start. Later changes to the fields do not reach the materials.
 */
#include "ui/widgets/zq_fx_stencil_mask.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace zq {

void ZqFxStencilMask::start() {
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true)) {
        Material* m = r->sharedMaterial.get();
        // A renderer without a shared material is skipped; the others still get their values.
        if (!m) continue;
        m->SetFloat("_StencilComp", static_cast<float>(StencilComp));
        m->SetFloat("_Stencil", static_cast<float>(StencilRef));
        m->SetFloat("_StencilOp", static_cast<float>(StencilOp));
        m->SetFloat("_StencilReadMask", static_cast<float>(StencilReadMask));
        m->SetFloat("_StencilWriteMask", static_cast<float>(StencilWriteMask));
    }
}

} // namespace zq
