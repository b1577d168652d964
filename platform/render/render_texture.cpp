#include "platform/render/render_texture.h"

#include "platform/render/render_pipeline.h"
#include "platform/render/temporary_texture_pool.h"

namespace zq {

const char* renderTextureFormatName(RenderTextureFormat f) {
    switch (f) {
    case RenderTextureFormat::ARGB32:
        return "ARGB32";
    case RenderTextureFormat::Depth:
        return "Depth";
    case RenderTextureFormat::ARGBHalf:
        return "ARGBHalf";
    case RenderTextureFormat::Default:
        return "Default";
    case RenderTextureFormat::DefaultHDR:
        return "DefaultHDR";
    case RenderTextureFormat::RGB111110Float:
        return "RGB111110Float";
    case RenderTextureFormat::R8:
        return "R8";
    case RenderTextureFormat::RGHalf:
        return "RGHalf";
    }
    return "?";
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& d) {
    return TemporaryTexturePool::current().get(d);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format) {
    return GetTemporary(RenderTextureDescriptor{width, height, depthBuffer, format});
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    // Components give their targets back as they are destroyed, also while
    // the engine shuts down; the pool is there until the scenes are gone.
    // Without a pool nothing is out: the pool's own refusal says so.
    if (Engine* e = Engine::tryCurrent()) e->extension<TemporaryTexturePool>().release(rt);
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return RenderPipeline::current().activeTarget(); }

void RenderTexture::setActive(std::shared_ptr<RenderTexture> rt) {
    RenderPipeline::current().setActiveTarget(std::move(rt));
}

} // namespace zq
