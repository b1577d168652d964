/*
 * Overwrites the shadow's position and rotation from the coin's position on each update, and does
 * nothing while no Shadow is set.
 */
#include "ui/widgets/zq_coin_shadow_ctrl.h"

#include "battle/objects/battle_show_flag.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"

namespace zq {

void ZqCoinShadowCtrl::remapReferences(const ObjectRemap& copies) { copies.apply(Shadow); }

void ZqCoinShadowCtrl::update() {
    Transform* shadow = Shadow.get();
    if (!shadow) return;
    Vector3 p = transform().position();
    // With Height 2 and the coin at y 5: 2 in battle, 3 otherwise.
    float y = BattleShowFlag::OnGameBattle() ? Height : p.y - Height;
    shadow->setPosition({p.x, y, p.z});
    shadow->setRotation(Quaternion::euler(90, 0, 0));
}

} // namespace zq
