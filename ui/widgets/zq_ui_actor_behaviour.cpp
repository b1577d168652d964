/*
 * Copies lighting values from the component being called into the property blocks of renderers
 * listed by another component of this type, found on the loaded model's root. SetRendererBlock
 * walks that list and SetBlock fills one renderer, so the values come from this object and the
 * list from the model.
 */
#include "ui/widgets/zq_ui_actor_behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/object_remap.h"
#include "platform/render/renderer.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/zq_tod_data.h"

namespace zq {

void ZqUIActorBehaviour::SetRendererBlock(ZqActorLoader* actorLoader) {
    if (!actorLoader) return;
    Transform* root = actorLoader->transRoot.get();
    if (!root) return;
    auto* model = root->gameObject().getComponent<ZqUIActorBehaviour>();
    if (!model) return;
    for (const auto& ref : model->listRenderer) {
        Renderer* r = ref.get();
        if (!r) continue;
        r->lightProbeUsage = Renderer::LightProbeUsage::CustomProvided;
        SetBlock(r);
    }
}

void ZqUIActorBehaviour::SetBlock(Renderer* renderer) {
    if (!renderer || !todData || todData->LightProbes.empty()) return;
    MaterialPropertyBlock block;
    // Starts from the renderer's current block, so properties set elsewhere survive when the block
    // is written back.
    renderer->GetPropertyBlock(block);
    block.CopySHCoefficientArraysFrom(std::span(todData->LightProbes.data(), 1));
    block.SetFloat(ShaderProp_SoftnessOptimized, todData->ShadowSoftness);
    if (const ZqActorProfile* p = actorProfile.get()) {
        block.SetVector(ShaderProp_BackPos, {p->BackPos.x, p->BackPos.y, p->BackPos.z, 0});
        block.SetColor(ShaderProp_BackColor, p->BackColor);
        block.SetFloat(ShaderProp_BackIntensity, p->BackIntensity);
    }
    renderer->SetPropertyBlock(block);
}

void ZqUIActorBehaviour::remapReferences(const ObjectRemap& copies) {
    // Only the renderers are scene objects; the lighting data and profile are held by shared
    // pointers and need no remapping.
    for (auto& r : listRenderer) copies.apply(r);
}

} // namespace zq
