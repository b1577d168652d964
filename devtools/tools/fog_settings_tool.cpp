/*
 * Sets the fog keyword and shader globals afresh each frame from the component's fields.
 */
#include "devtools/tools/fog_settings_tool.h"

#include "platform/render/shader_globals.h"

#include <cmath>

namespace zq {

void FogSettingsTool::update() {
    auto& g = ShaderGlobals::current();
    if (!EnableFog) {
        g.DisableKeyword(kKeyword);
        return;
    }
    g.EnableKeyword(kKeyword);
    float width = FogEnd - FogStart;
    // Equal FogStart and FogEnd give width 0, replaced by 0.0001, so a is -10000.
    if (std::fabs(width) < kNarrowestFog) width = kNarrowestFog;
    const float a = -1 / width;
    g.SetGlobalVector("_FogParameter", {a, a / (a - FogStart), FogBottom, FogTop});
    g.SetGlobalVector("_FogColor", {FogColor.r, FogColor.g, FogColor.b, FogColor.a});
}

} // namespace zq
