#pragma once
#include "battle/systems/freeze_action.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

// The battle's freezes: any number per character; the first freezes, the
// removal of the last releases, and every tick holds a frozen character's
// animation again. The lists outlive battles. Every request also goes to
// the request log. Main thread only.
class FreezeActionSystem : public RecordedAgent {
public:
    FreezeActionSystem();
    ~FreezeActionSystem() override;
    void CreateFreezeAction(int actorId, int entryid);
    void StopFreezeAction(int actorId, int entryid);
    void Pause();
    void Resume();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const std::map<int, std::vector<std::shared_ptr<FreezeAction>>>& freezeActions() const { return Dic_freezeactions; }

private:
    void holdAll();
    std::map<int, std::vector<std::shared_ptr<FreezeAction>>> Dic_freezeactions;
    bool m_onPause = false;
};

} // namespace zq
