/*
 * Answers how far the scene is stretched on tall screens from a cached value filled on first use,
 * so a later change of screen size shows only after a forced call.
 */
#include "world/quality/zq_util_quality.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/engine.h"
#include "world/quality/zq_common_const.h"

namespace zq {

namespace {

// Negative until computed; resetSingletons forgets it.
struct AdaptiveRatio : ZqSingleton<AdaptiveRatio> {
    float value = -1;
};

} // namespace

float ZqUtilQuality::GetSceneAdaptiveRatio(bool forceCalc) {
    if (!ZqCommonConst::isOpenSceneAdaptive()) return 1;
    auto& cached = AdaptiveRatio::Instance().value;
    if (cached < 0 || forceCalc) {
        const auto& screen = Engine::current().screen();
        const float aspect = static_cast<float>(screen.height) / static_cast<float>(screen.width);
        // A 1080 by 2400 screen has an aspect of 2.222 and gets about 1.249; 1080 by 1920 gives
        // 1.778 and gets 1.
        cached = aspect > 1.8f ? aspect / 1.7786666f : 1.0f;
    }
    return cached;
}

} // namespace zq
