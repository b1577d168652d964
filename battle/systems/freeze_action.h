#pragma once
#include "battle/systems/base_action_ctrl.h"

#include <memory>

namespace zq {

class ZqActorLoader;

// One freeze of a character's animation: while played the actor ignores
// animation requests and its animation stays held.
class FreezeAction : public BaseActionCtrl {
public:
    int EntryId = 0;
    std::weak_ptr<ZqActorLoader> m_loader;

    FreezeAction(int entryId, std::weak_ptr<ZqActorLoader> loader) : EntryId(entryId), m_loader(std::move(loader)) {}
    void Play() override;
    void Stop() override;
    void Pause() override { NotSupported("FreezeAction", "Pause"); }
    void Resume() override { NotSupported("FreezeAction", "Resume"); }
    bool OnUpdate(float) override { return false; }
    // Holds the animation again, whatever resumed it meanwhile.
    void Hold();
};

} // namespace zq
