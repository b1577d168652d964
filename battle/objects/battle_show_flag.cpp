/*
 * Keeps one process-wide bool and puts it back to false on a singleton reset.
 */
#include "battle/objects/battle_show_flag.h"

#include "platform/base/process_state.h"

#include <mutex>

namespace zq {

namespace {
bool onGameBattle = false;
void forget() { onGameBattle = false; }
} // namespace

bool BattleShowFlag::OnGameBattle() { return onGameBattle; }

void BattleShowFlag::SetOnGameBattle(bool on) {
    static std::once_flag once;
    // Until the first set the flag is false anyway, so registering this late loses nothing.
    std::call_once(once, [] { detail::registerSingletonReset(&forget); });
    onGameBattle = on;
}

} // namespace zq
