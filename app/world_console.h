#pragma once
#include "platform/engine/component.h"

namespace zq::app {

// Writes each thing the actors' animations record as it happens, one
// "world: <actor> <what>" line (triggers, effects on bones, sound steps,
// material swaps), while it lives.
class WorldConsole : public Component {
public:
    const char* typeName() const override { return "WorldConsole"; }
    void awake() override;
    void onDestroy() override;
};

} // namespace zq::app
