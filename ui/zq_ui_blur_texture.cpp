/*
 * Returns a pooled render texture when its last holder goes, and detaches it from its capturer
 * first.
 */
#include "ui/zq_ui_blur_texture.h"

#include "platform/render/render_texture.h"
#include "ui/zq_ui_blur_effect.h"

namespace zq {

ZqUIBlurTexture::ZqUIBlurTexture(std::shared_ptr<RenderTexture> rt, ZqUIBlurEffect* capturer)
    : rt_(std::move(rt)), capturer_(capturer) {}

ZqUIBlurTexture::~ZqUIBlurTexture() {
    // The capturer must let go of rt_ before the pool can hand it out again; one that already has
    // another target is left alone.
    if (ZqUIBlurEffect* blur = capturer_.get(); blur && blur->destRT == rt_) {
        // Nobody waits for this capture any more.
        blur->destRT.reset();
        if (blur->enabled()) blur->setEnabled(false);
    }
    RenderTexture::ReleaseTemporary(rt_);
}

} // namespace zq
