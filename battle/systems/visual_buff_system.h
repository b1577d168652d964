#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/buff_action.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

// The battle's buff visuals: one BuffAction per shown buff, per character,
// in the order added. A character's list is made on first use (a removal
// or a trigger too) and outlives battles. Every request also goes to the
// request log. Main thread only.
class VisualBuffSystem : public RecordedAgent {
public:
    VisualBuffSystem();
    ~VisualBuffSystem() override;
    void AddBuff(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    // Plays the first action of that entry id again.
    void TriggerBuff(int targetActorId, int entryId);
    // Stops and removes every action of that entry id.
    void RemoveBuff(int target, int entryId);
    std::vector<std::shared_ptr<BuffAction>>& GetActorBuffEntries(int actorId);
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const std::map<int, std::vector<std::shared_ptr<BuffAction>>>& allBuffEntry() const { return m_allBuffEntry; }

private:
    std::map<int, std::vector<std::shared_ptr<BuffAction>>> m_allBuffEntry;
};

} // namespace zq
