#pragma once
#include <string_view>

namespace zq {

// The battle's error lines. The logger's short error entry writes nothing,
// so they go through its categorised entry as battle errors, which reach
// the engine's error log (and the log file when that is on).
void BattleError(std::string_view line);

} // namespace zq
