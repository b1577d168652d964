/*
 * Lights join and leave the engine's shared list as they are enabled and disabled, and the main
 * light is picked by scanning that list afresh on each call.
 */
#include "platform/render/scene_lights.h"

#include "platform/render/light.h"

#include <algorithm>

namespace zq {

void SceneLights::add(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void SceneLights::remove(Light& light) { std::erase(lights_, &light); }

Light* SceneLights::mainLight() const {
    Light* best = nullptr;
    // Only a strictly brighter light takes over, so of intensities 1, 2 and 2 the second is
    // chosen.
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void Light::onEnable() { SceneLights::current().add(*this); }

void Light::onDisable() {
    // The engine may be taking its extensions down.
    if (auto* lights = Engine::current().findExtension<SceneLights>()) lights->remove(*this);
}

} // namespace zq
