/*
 * Logs a line under the battle and error category flags combined.
 */
#include "battle/units/battle_error.h"

#include "core/debug/zq_debug.h"

namespace zq {

void BattleError(std::string_view line) { ZqDebug::Log(Zq_CATEGORY::BATTLE | Zq_CATEGORY::ERROR, line); }

} // namespace zq
