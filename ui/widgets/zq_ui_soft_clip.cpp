/*
 * Puts the soft-clip material on the object's image, then copies the two edge widths into it. They
 * are copied only there, so a later change to softClipX or softClipY needs another Init call.
 */
#include "ui/widgets/zq_ui_soft_clip.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "ui/widgets/zq_shader_once.h"

namespace zq {

void ZqUISoftClip::start() {
    ZqShaderOnce::MaterialOr(kShaderAddress, *this, material, [this] { Init(); });
}

void ZqUISoftClip::Init() {
    if (Image* image = gameObject().getComponent<Image>()) {
        image->material = material;
        image->SetMaterialDirty();
    }
    if (!material) return;
    material->SetFloat("_ClipSoftX", static_cast<float>(softClipX));
    material->SetFloat("_ClipSoftY", static_cast<float>(softClipY));
}

} // namespace zq
