#pragma once
#include "battle/systems/ani_motion_action.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

// The battle's animator-float changes ("ui"): one per character, a new
// one replacing the old at once. Every request also goes to the request
// log. Main thread only.
class MotionChangeSystem : public BaseGameSystem, public RecordedSystem {
public:
    static constexpr const char* kFloatName = "ui";

    MotionChangeSystem();
    ~MotionChangeSystem() override;
    // {actorId, entryId, p}: change time p[0], value p[1], recovery time p[2].
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Pause();
    void Resume();
    // Kills every action's tween and forgets them, so none reaches the
    // pooled actors of the next battle.
    void Dispose() override;

    const std::map<int, std::shared_ptr<AniMotionAction>>& allActorsMotions() const { return m_allActorsMotions; }

private:
    std::map<int, std::shared_ptr<AniMotionAction>> m_allActorsMotions;
};

} // namespace zq
