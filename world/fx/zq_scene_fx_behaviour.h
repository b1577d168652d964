#pragma once
#include "platform/engine/component.h"

namespace zq {

// Restarts a scene's effect object every interval seconds (scaled time) by
// hiding and at once showing it again, which replays its particle systems
// and its components' activation steps. An interval of 0 restarts it every frame.
class ZqSceneFxBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqSceneFxBehaviour"; }
    bool isLoop = false;
    float interval = 0;
    float duration = 0; // seconds since the last restart
    int restarts() const { return restarts_; }
    void update() override;

private:
    int restarts_ = 0;
};

} // namespace zq
