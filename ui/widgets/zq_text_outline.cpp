/*
 * Puts a new outline material on the text once ZqShaderOnce delivers the shader; an existing mat
 * ends awake() early.
 */
#include "ui/widgets/zq_text_outline.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "ui/widgets/zq_shader_once.h"

namespace zq {

void ZqTextOutline::awake() {
    if (mat) return;
    Ref<Text> text = gameObject().getComponent<Text>();
    // The text is held by a Ref because it may be gone when the shader arrives.
    ZqShaderOnce::Load(kShaderAddress, *this, [this, text](const std::shared_ptr<Shader>& s) {
        mat = std::make_shared<Material>(s);
        if (Text* t = text.get()) {
            t->material = mat;
            t->SetMaterialDirty();
        }
    });
}

} // namespace zq
