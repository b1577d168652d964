#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's material curve animation; a first form (RecordedSystem) until the battle views fill it.
class ZqCustomCurveAnimationSystem : public BaseGameSystem, public RecordedAgent {
public:
    ZqCustomCurveAnimationSystem();
};

} // namespace zq
