/*
 * Puts the hero selection and the castle level back to zero.
 */
#include "minigame/save/data_param.h"

namespace zq::minigame {

void DataParam::Reset() {
    currentHero = 0;
    currentLevelCastle = 0;
}

} // namespace zq::minigame
