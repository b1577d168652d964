#pragma once
#include "platform/engine/math.h"

#include <vector>

namespace zq {

// One actor's battle properties as the scripts fill them for a battle's
// setup; the client itself reads none of them.
struct ZqBattleActorProp {
    int respawn = 0;
    int actorType = 0;
    int quality = 0;
    int cfgId = 0;
    Vector3 position;
    Vector3 rotation;
    int hp = 0;
    int mp = 0;
    int attack = 0;
    int defence = 0;
    float crit = 0;
    int hit = 0;
    int dodge = 0;
    int speed = 0;
    int recoverHp = 0;
    float magicReduction = 0;
    float physicsReduction = 0;
    int suckLevel = 0;
    std::vector<int> listSkillCfgId;

    // Kept for the scripts that call it; prints nothing.
    void Print() const {}
};

} // namespace zq
