#pragma once
#include "battle/objects/zq_custom_animation_extensions.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <memory>

namespace zq {

class Material;

// The battle's tick of the material animation tasks (the list behind
// ZqCustomAnimationExtensions): while it exists the tasks move on in the
// battle's update, not in the engine's own step. It is not disposed with
// the battle: the tasks end by themselves, by a kill or with their material.
class ZqCustomCurveAnimationSystem : public BaseGameSystem, public RecordedAgent {
public:
    using Task = std::shared_ptr<CustomCurveAction>;

    ZqCustomCurveAnimationSystem();
    ~ZqCustomCurveAnimationSystem() override;
    ZqCustomCurveAnimationSystem(const ZqCustomCurveAnimationSystem&) = delete;
    ZqCustomCurveAnimationSystem& operator=(const ZqCustomCurveAnimationSystem&) = delete;

    Task AddAnimationTask(const std::shared_ptr<Material>& material,
                          std::shared_ptr<const ZqActorMatAniItemProfile> clip, float playSpeed);
    Task PauseAnimationTask(const std::shared_ptr<Material>& material);
    Task ResumeAnimationTask(const std::shared_ptr<Material>& material);
    Task RemoveAnimationTask(const std::shared_ptr<Material>& material);
    const std::vector<Task>& AnimationTask() const { return ZqCustomAnimationExtensions::tasks(); }

    void OnUpdate(float dt, float timeSinceUpdate) override;
};

} // namespace zq
