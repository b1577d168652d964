#pragma once
#include "platform/engine/component.h"
#include "ui/zq_ui_blur_texture.h"

#include <memory>

namespace zq {

// On a window's blurred background: holds its picture while it lives.
class ZqUIRenderTextureCtrl : public Component {
public:
    const char* typeName() const override { return "ZqUIRenderTextureCtrl"; }
    std::shared_ptr<ZqUIBlurTexture> rt;
    void onDestroy() override { rt.reset(); }
};

} // namespace zq
