#pragma once
#include "platform/base/value.h"

namespace zq {

// One list-based command of a battle as the display component keeps it for
// a replay: the game time it arrived at and its items (a boxed
// std::vector<Value>, read out of a Lua array where one was sent).
struct BattleRecord {
    float msgTime = 0;
    Value objData;
};

} // namespace zq
