/*
 * Turns clicks on named scene objects and on a return button into parameters of one camera
 * animator. update() writes the number of the clicked object; ReturnMain(), which start() hooks to
 * the button, writes 0 and raises a flag that update() lowers again after a countdown. CameraAni
 * and Return are updated even when there is no animator to receive them.
 */
#include "devtools/tools/cm_boss.h"

#include "devtools/tools/viewer_pointer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/gui/touch_input.h"
#include "platform/media/animator.h"
#include "platform/ui/button.h"

#include <array>
#include <string_view>

namespace zq {

void CM_Boss::start() {
    // bound_ keeps a repeated start() from adding a second listener. Without a button it stays
    // false, so a later start() can still bind.
    if (bound_ || !returnbtn) return;
    bound_ = true;
    returnbtn->onClick.AddListener([this] { ReturnMain(); });
}

Animator* CM_Boss::animator() {
    if (!CamAnimator && !warned_) {
        warned_ = true;
        EngineLog::instance().warning("CM_Boss: no camera animator");
    }
    return CamAnimator.get();
}

void CM_Boss::update() {
    if (TouchInput::current().GetMouseButtonDown()) {
        static constexpr std::array<std::string_view, 5> kBosses{"boss 01", "boss 02", "boss 03", "boss 04",
                                                                 "boss 05"};
        if (GameObject* hit = ViewerPointer::ObjectUnderMouse()) {
            for (std::size_t i = 0; i < kBosses.size(); ++i) {
                if (hit->name() != kBosses[i]) continue;
                // The index counts from 0 but the parameter from 1, because 0 is what ReturnMain()
                // writes: "boss 03" is index 2 and gives 3.
                CameraAni = static_cast<int>(i) + 1;
                if (Animator* a = animator()) a->SetInteger(kCameraAni, CameraAni);
            }
        }
    }
    if (isinput) {
        returnTime -= Engine::current().time().deltaTime();
        if (returnTime < 0) {
            Return = false;
            if (Animator* a = animator()) a->SetBool(kReturn, false);
            isinput = false;
        }
    }
}

void CM_Boss::ReturnMain() {
    // Pressing return again during the countdown starts the full second over.
    returnTime = 1;
    Return = true;
    CameraAni = 0;
    if (Animator* a = animator()) {
        a->SetBool(kReturn, true);
        a->SetInteger(kCameraAni, 0);
    }
    isinput = true;
}

void CM_Boss::remapReferences(const ObjectRemap& copies) {
    copies.apply(CamAnimator);
    copies.apply(returnbtn);
}

} // namespace zq
