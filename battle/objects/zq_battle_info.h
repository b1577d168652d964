#pragma once
#include "battle/objects/zq_battle_actor_prop.h"

#include <memory>
#include <vector>

namespace zq {

// A battle's setup as the scripts fill it: its type and both sides' actors.
struct ZqBattleInfo {
    int battleType = 0;
    std::vector<std::shared_ptr<ZqBattleActorProp>> listPlayer;
    std::vector<std::shared_ptr<ZqBattleActorProp>> listEnemy;
};

} // namespace zq
