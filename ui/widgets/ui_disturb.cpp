/*
 * Gives a UI image a noise material of its own and copies this component's fields into it.
 * Enabling makes the material only while there is none, so a later enable reuses it. Nothing here
 * watches the fields, so SetValue must run again after one of them changes.
 */
#include "ui/widgets/ui_disturb.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/image.h"

namespace zq {

void UIDisturb::onEnable() {
    if (!material) {
        std::shared_ptr<Shader> shader = Shader::Find(kShaderName);
        if (!shader) {
            EngineLog::instance().error(std::string(kShaderName) + " shader 不存在!");
            return;
        }
        if (!shader->isSupported()) return;
        material = std::make_shared<Material>(shader);
        material->name = "UIDisturb (hidden)";
    }
    uiImage = gameObject().getComponent<Image>();
    if (Image* image = uiImage.get()) {
        image->material = material;
        image->SetMaterialDirty();
    }
    SetValue();
}

void UIDisturb::SetValue() {
    // With no material, as after an enable that found no usable shader, a call does nothing.
    if (!material) return;
    material->EnableKeyword("_NOISE_ON");
    material->SetFloat("_NOISE_ON", 1);
    material->SetTexture("_NoiseTex", noiseTex);
    material->SetFloat("_NoiseTex_PannerSpeedU", uFlowSpeed);
    material->SetFloat("_NoiseTex_PannerSpeedV", vFlowSpeed);
    material->SetFloat("_NoiseIntensity", intensity);
    material->SetTextureScale("_NoiseTex", tiling);
    material->SetTextureOffset("_NoiseTex", offset);
}

} // namespace zq
