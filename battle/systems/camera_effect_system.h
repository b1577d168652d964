#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"
#include "battle/systems/vcam_effect_action.h"
#include "platform/engine/ref.h"
#include "platform/media/virtual_camera.h"

#include <map>
#include <memory>

namespace zq {

// The battle characters' membership in the battle camera's target group,
// found below the scene object "Root" at battle start; without that rig
// every request does nothing until the next start. Every request also
// goes to the request log. Main thread only.
class CameraEffectSystem : public BaseGameSystem, public RecordedSystem {
public:
    CameraEffectSystem();
    ~CameraEffectSystem() override;
    void CreateAction(int actorId, VcamEffectType type);
    void RemoveAction(int actorId, VcamEffectType type);
    void Start();
    // Forgets the actions and the rig; the group keeps its members.
    void Dispose() override;

    bool haveEffect() const { return m_haveEffect; }
    TargetGroup* targetGroup() const { return m_targetGroup.get(); }
    const std::map<int, std::shared_ptr<VcamEffectAction>>& allActions() const { return m_allActions; }

private:
    std::map<int, std::shared_ptr<VcamEffectAction>> m_allActions;
    Ref<CameraBrain> m_brain;
    Ref<TargetGroup> m_targetGroup;
    bool m_haveEffect = false;
};

} // namespace zq
