/*
 * Starts a skeletal animation on a UI component after checking that it is alive, is a rig target
 * and has the animation.
 */
#include "ui/widgets/rig_animation_target.h"

#include "platform/base/log.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace zq {

void RigAnimationTarget::Play(Component* graphic, const std::string& animName, bool isLoop) {
    // A cast across classes: it succeeds just for objects deriving from both Component and
    // RigAnimationTarget.
    auto* rig = dynamic_cast<RigAnimationTarget*>(graphic);
    if (!graphic || graphic->destroyed() || !rig) return;
    if (!rig->HasAnimation(animName)) {
        EngineLog::instance().write(LogLevel::Warning, "PlayRigAnim: the skeleton has no animation \"" + animName + "\"",
                                    graphic->gameObject().name());
        return;
    }
    rig->PlayFromSetupPose(animName, isLoop);
}

} // namespace zq
