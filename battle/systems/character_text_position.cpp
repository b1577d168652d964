/*
 * Computes the world point for a character's text, giving up at the first missing piece. The
 * caller's character pointer is written only on success.
 */
#include "battle/systems/character_text_position.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "config/model_cfg.h"
#include "world/actors/zq_actor_loader.h"

namespace zq {

std::optional<Vector3> CharacterTextPosition(int actorId, const SceneCharacter** character) {
    auto& units = BattleUnitRegistry::Instance();
    const SceneCharacter* c = units.GetCharacterUnit(actorId);
    if (!c || !c->actorLoader || !c->modelCfg) return std::nullopt;
    Transform* root = c->actorLoader->transRoot.get();
    if (!root) return std::nullopt;
    // View types count from 1 and heights from 0: type 1 reads height 0, while type 0 gives -1 and
    // no position.
    const int view = units.cameraViewType - 1;
    if (view < 0 || view >= c->modelCfg->HeightLength()) return std::nullopt;
    Vector3 p = root->position();
    p.y += c->modelCfg->GetHeight(view);
    if (character) *character = c;
    return p;
}

} // namespace zq
