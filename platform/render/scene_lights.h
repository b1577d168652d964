#pragma once
#include "platform/engine/engine.h"

#include <vector>

namespace zq {

class Light;

// The enabled lights on active objects of one engine, in enabling order:
// what a renderer's light set-up chooses its main light from.
class SceneLights {
public:
    explicit SceneLights(Engine&) {}
    static SceneLights& current() { return Engine::current().extension<SceneLights>(); }

    const std::vector<Light*>& lights() const { return lights_; }
    void add(Light& light);
    void remove(Light& light);

    // The brightest directional light (the first of equals); null without one.
    Light* mainLight() const;

private:
    std::vector<Light*> lights_;
};

} // namespace zq
