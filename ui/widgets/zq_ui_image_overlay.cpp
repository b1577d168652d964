/*
 * Asks ZqShaderOnce for the material when it wakes and lets Init give it to the raw image. Image
 * and component then share one material, so SetBlend needs no second Init.
 */
#include "ui/widgets/zq_ui_image_overlay.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/raw_image.h"
#include "ui/widgets/zq_shader_once.h"

namespace zq {

void ZqUIImageOverlay::awake() {
    ZqShaderOnce::MaterialOr(kShaderAddress, *this, material, [this] { Init(); });
}

void ZqUIImageOverlay::Init() {
    if (RawImage* image = gameObject().getComponent<RawImage>()) {
        image->material = material;
        image->SetMaterialDirty();
    }
}

void ZqUIImageOverlay::SetBlend(Color color) {
    BlendColor = color;
    if (material) material->SetColor("_BlendColor", color);
}

} // namespace zq
