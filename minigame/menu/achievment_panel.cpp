/*
 * Opening refreshes the coin total, activates the object, starts the opening clip and resets the
 * list's scroll; closing only starts a clip. Each reference is checked before use, so a panel
 * lacking one skips just that step.
 */
#include "minigame/menu/achievment_panel.h"

#include "minigame/save/utils.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

void AchievmentPanel::awake() {
    if (!anim) anim = gameObject().getComponent<Animator>();
}

void AchievmentPanel::remapReferences(const ObjectRemap& copies) {
    copies.apply(sc);
    copies.apply(anim);
    copies.apply(coinText);
}

// The closing clip's last event hides the panel (EventPopupDone).
void AchievmentPanel::OpenMe(bool open) {
    if (!open) {
        if (Animator* a = anim.get()) a->Play("PopUpAnimClose");
        return;
    }
    if (Text* t = coinText.get()) t->text = std::to_string(Utils::currentCoin);
    gameObject().setActive(true);
    if (Animator* a = anim.get()) a->Play("PopupAnim");
    if (ScrollRect* s = sc.get()) {
        // Keeps the horizontal position and writes only the vertical one, so each opening starts
        // at the same height.
        Vector2 n = s->normalizedPosition();
        s->setNormalizedPosition({n.x, 0});
    }
}

} // namespace zq::minigame
