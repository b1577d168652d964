#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/mat_ani_action.h"
#include "battle/systems/recorded_system.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// The buffs' material changes, one applied at a time per character: a new
// change of a level at least the running one's replaces it; when the
// running one ends (a one-shot change by its time, a looping one by its
// removal) the highest listed change (the last on ties) plays again, with
// its "_return" animations. The requests are also kept in the request log.
class MatAnimationSystem : public BaseGameSystem, public RecordedAgent {
public:
    using MatAniContinueType = MatAniAction::MatAniContinueType;
    using Action = std::shared_ptr<MatAniAction>;

    MatAnimationSystem();

    // floats: change type, continue type, then optional time, level (only
    // as the fourth of four values) and speed flag (only as the fifth of
    // five; 1 plays at the unit's speed). names: the material, then the
    // animations; mesh names from the third entry on. Dropped when either
    // list is too short, for an unknown character, or when the character
    // has changes listed but none running.
    void CreateChangeMatAction(int actorId, int entryId, const std::vector<float>* floats,
                               const std::vector<std::string>* names);
    // A looping change leaves; a one-shot change is left to its time.
    void RemoveMatAction(int actorId, int entryId);
    // Ends a running one-shot change now and restores the character.
    void DeleteRunningItem(int actorId);
    void Pause();
    void Resume();
    // Undoes every character's last listed change and forgets everything.
    void Dispose() override;
    void OnUpdate(float dt, float timeSinceUpdate) override;

    // The character's changes in arrival order (empty when none).
    const std::vector<Action>& Items(int actorId) const;
    // The change applied to the character; none when none is.
    Action Running(int actorId) const;

private:
    void ResumeLastOne(int actorId, std::vector<Action>& list);
    static void Erase(std::vector<Action>& list, const Action& action);

    std::map<int, std::vector<Action>> _allMatAniItems;
    std::map<int, Action> _allRunningAniItems;
    std::vector<int> listTempUpdate;
};

} // namespace zq
