/*
 * Runs two timed animator flags, jump and reload, from clicks on tagged objects, and writes each
 * to both animators. A click picks the flag in update(), and the shared m_time counts down for
 * whichever is running; when it runs out, both flags are cleared together. A click on the other
 * tag meanwhile writes only its own flag as false and leaves the timer alone.
 */
#include "devtools/tools/cm_boss_test1.h"

#include "devtools/tools/viewer_pointer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/gui/touch_input.h"
#include "platform/media/animator.h"

namespace zq {

void CM_Boss_test1::setBoth(const char* before, const char* after, bool value) {
    if ((!bianshenqian || !bianshenhou) && !warned_) {
        warned_ = true;
        EngineLog::instance().warning("CM_Boss_test1: an animator of the boss is missing");
    }
    if (bianshenqian) bianshenqian->SetBool(before, value);
    if (bianshenhou) bianshenhou->SetBool(after, value);
}

void CM_Boss_test1::update() {
    GameObject* hit = TouchInput::current().GetMouseButtonDown() ? ViewerPointer::ObjectUnderMouse() : nullptr;
    if (hit && hit->tag() == "boss 01") {
        if (isreload) {
            isjump = false;
        } else {
            isjump = true;
            // Another click on the boss during a jump sets the full time again, so the jump lasts
            // longer.
            m_time = kJumpTime;
        }
        setBoth("Jump", "CM_Boss1", isjump);
    } else if (hit && hit->tag() == "Leg") {
        if (isjump) {
            isreload = false;
        } else {
            isreload = true;
            m_time = kReloadTime;
        }
        setBoth("Reload", "Reload", isreload);
    }
    // Exactly 0 means nothing is running. A countdown usually ends slightly below it, at -0.01
    // say, so m_time is set to 0 afterwards; otherwise the flags would be cleared again on every
    // frame.
    if (m_time != 0) {
        m_time -= Engine::current().time().deltaTime();
        if (m_time <= 0) {
            isjump = isreload = false;
            setBoth("Jump", "Jump", false);
            setBoth("Reload", "Reload", false);
            m_time = 0;
        }
    }
}

void CM_Boss_test1::remapReferences(const ObjectRemap& copies) {
    copies.apply(bianshenqian);
    copies.apply(bianshenhou);
}

} // namespace zq
