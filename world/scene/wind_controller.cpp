/*
 * Copies this component's wind settings into the global shader state on each update, so changes
 * show from the next frame.
 */
#include "world/scene/wind_controller.h"

#include "platform/engine/transform.h"
#include "platform/render/shader_globals.h"

namespace zq {

void WindController::update() {
    ShaderGlobals& g = ShaderGlobals::current();
    if (Wind) g.EnableKeyword("_WIND_ON");
    else g.DisableKeyword("_WIND_ON");
    g.SetGlobalTexture("NoiseTextureFloat", NoiseTexture);
    // An unrotated object gives (0, 0, -1); w stays 0 because this is a direction, not a position.
    const Vector3 d = transform().rotation() * Vector3{0, 0, -1};
    g.SetGlobalVector("WindDirection", {d.x, d.y, d.z, 0});
    g.SetGlobalFloat("WindStrenghtFloat", WindStrenght);
    g.SetGlobalFloat("WindSpeedFloat", WindSpeed);
    g.SetGlobalFloat("WindTurbulenceFloat", WindTurbulence);
}

} // namespace zq
