#pragma once
#include "battle/systems/recorded_system.h"

#include <string>

namespace zq {

// The battle's pop-up texts; a first form (RecordedSystem) until the battle views fill it.
class PopupTextSystem : public RecordedAgent {
public:
    PopupTextSystem();
    void CreatePopupText(int actorId, int hasHelp, int textid, float duration, float delay, int imgType);
    void Dispose();
};

} // namespace zq
