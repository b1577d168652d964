/*
 * Switches the mode flag and both menu hand-over flags off.
 */
#include "minigame/save/mini_game_flags.h"

namespace zq::minigame {

void MiniGameFlags::Reset() {
    runWithStandAlone = false;
    openAchievement = false;
    openCastle = false;
}

} // namespace zq::minigame
