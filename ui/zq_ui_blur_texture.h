#pragma once
#include "platform/engine/ref.h"

#include <memory>

namespace zq {

class RenderTexture;
class ZqUIBlurEffect;

// A blurred background picture, shared by the windows opened for one
// capture: each holds it, and the last holder returns it to the temporary
// pool. Given back before its capture, it calls the capture off.
class ZqUIBlurTexture {
public:
    ZqUIBlurTexture(std::shared_ptr<RenderTexture> rt, ZqUIBlurEffect* capturer);
    ~ZqUIBlurTexture();
    ZqUIBlurTexture(const ZqUIBlurTexture&) = delete;
    ZqUIBlurTexture& operator=(const ZqUIBlurTexture&) = delete;

    const std::shared_ptr<RenderTexture>& rt() const { return rt_; }

private:
    std::shared_ptr<RenderTexture> rt_;
    Ref<ZqUIBlurEffect> capturer_;
};

} // namespace zq
