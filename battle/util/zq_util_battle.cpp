/*
 * Passes mask requests to the live display component and finds a character's actor through the
 * unit registry; with neither present, the calls do nothing or return null.
 */
#include "battle/util/zq_util_battle.h"

#include "battle/scene/actor_display_mgr.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "world/actors/zq_actor_loader.h"

namespace zq {

void ZqUtilBattle::ShowCameraMask(bool isNeed) {
    if (ActorDisplayMgr* d = ActorDisplayMgr::Instance()) d->ShowCameraMask(isNeed);
}

std::shared_ptr<ZqActorLoader> ZqUtilBattle::GetActorLloadByChar(int charGuid) {
    // No battle yet: no registry is made just to answer.
    const BattleUnitRegistry* units = BattleUnitRegistry::TryInstance();
    const SceneCharacter* c = units ? units->GetCharacterUnit(charGuid) : nullptr;
    // The caller shares ownership, so a held actor outlives its character's removal.
    return c ? c->actorLoader : nullptr;
}

} // namespace zq
