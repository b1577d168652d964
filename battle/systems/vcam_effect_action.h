#pragma once
#include "battle/systems/base_action_ctrl.h"
#include "platform/engine/ref.h"
#include "platform/media/virtual_camera.h"

#include <memory>

namespace zq {

class ZqActorLoader;

// A character's membership in the battle camera's target group.
class VcamEffectAction : public BaseActionCtrl {
public:
    std::weak_ptr<ZqActorLoader> m_targetLoader;
    int m_actorId = 0;
    Ref<TargetGroup> m_targetGroup;

    VcamEffectAction(std::weak_ptr<ZqActorLoader> loader, TargetGroup* group)
        : m_targetLoader(std::move(loader)), m_targetGroup(group) {}
    // Adds the actor's root with weight 1 and radius 0.
    void Play() override;
    void Stop() override { NotSupported("VcamEffectAction", "Stop"); }
    void Pause() override { NotSupported("VcamEffectAction", "Pause"); }
    void Resume() override { NotSupported("VcamEffectAction", "Resume"); }
    bool OnUpdate(float) override { return false; }
    void RemoveTarget();
};

} // namespace zq
