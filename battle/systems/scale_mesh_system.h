#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"
#include "battle/systems/scale_action.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

// The battle's scaling: a stack per character whose top runs while the
// ones below wait paused; the deltas add up in the actor's wanted scale.
// Every request also goes to the request log. Main thread only.
class ScaleMeshSystem : public BaseGameSystem, public RecordedAgent {
public:
    ScaleMeshSystem();
    ~ScaleMeshSystem() override;
    // {actorId, entryId, p}: delta p[0], scaling time p[1], recovery p[3],
    // both times over the character's speed.
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Pause();
    void Resume();
    // Takes every delta out (no tween) and forgets every stack.
    void Dispose() override;
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const std::map<int, std::vector<std::shared_ptr<ScaleAction>>>& allActorScaleActions() const {
        return m_allactorScaleActions;
    }

private:
    std::map<int, std::vector<std::shared_ptr<ScaleAction>>> m_allactorScaleActions;
    bool m_OnPause = false;
};

} // namespace zq
