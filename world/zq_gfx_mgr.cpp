/*
 * Works out the rendering resolution rate from screen height and quality level, and supplies it to
 * ZqUtil.
 */
#include "world/zq_gfx_mgr.h"

#include "core/util/zq_util.h"
#include "platform/engine/engine.h"

#include <algorithm>

namespace zq {

float ZqGfxMgr::ResolutionRateFor(int nativeHeight, int qualityLevel) {
    float rate = nativeHeight > 1920 ? 1920.0f / static_cast<float>(nativeHeight) : 1.0f;
    const int level = std::clamp(qualityLevel, 0, 3);
    // A height of 2400 gives 0.8; level 2 allows 0.85, so 0.8 stays, while level 0 lowers it to
    // 0.65.
    return std::min(rate, kLevelFactors[level]);
}

void ZqGfxMgr::awake() {
    ZqUtil::SetResolutionRateSource([] {
        // Looked up on each call, so a changed rate or instance is picked up.
        ZqGfxMgr* gfx = Instance();
        return gfx ? gfx->resolutionRate : 1.0f;
    });
}

void ZqGfxMgr::SetQualityLevel(int qualityLevel) {
    qualityLevel_ = std::clamp(qualityLevel, 0, 3);
    resolutionRate = ResolutionRateFor(Engine::current().screen().nativeHeight, qualityLevel_);
}

} // namespace zq
