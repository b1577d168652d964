#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/hide_hp_action.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

// The battle's health-bar hiding: any number per character, the bar shows
// again at the removal of the last. The slot of the character's position
// node gives camp and index (10 and up: enemies). The lists outlive
// battles. Every request also goes to the request log. Main thread only.
class HideBarSystem : public BaseGameSystem, public RecordedSystem {
public:
    HideBarSystem();
    ~HideBarSystem() override;
    // {actorId, entryId} as boxed ints.
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Dispose() override;

    const std::map<int, std::vector<std::shared_ptr<HideHPAction>>>& allHideBarActions() const {
        return m_allHideBarActions;
    }

private:
    std::map<int, std::vector<std::shared_ptr<HideHPAction>>> m_allHideBarActions;
};

} // namespace zq
