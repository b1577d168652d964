#pragma once
#include "battle/systems/pooled_text_list.h"
#include "battle/systems/pop_text_action.h"
#include "battle/systems/recorded_system.h"

namespace zq {

class PopupTextSystem;
namespace detail {
PopupTextSystem* currentPopupTexts();
}

// The battle's pop-up texts: each request becomes event 3008 for the
// scripts after its delay, and a pooled record kept for its duration. The
// requests are also kept in the request log. Pauses of the battle do not
// reach it.
class PopupTextSystem : public RecordedAgent {
public:
    using TextList = PooledTextList<PopTextAction, &detail::currentPopupTexts>;

    PopupTextSystem();
    // The colour flag is 1 for help on a friendly character or harm on an
    // enemy. Dropped silently when the character has no text position.
    void CreatePopupText(int actorId, int hasHelp, int textid, float duration, float delay, int imgType);
    void OnUpdate(float dt, float timeSinceUpdate) override;
    // Every listed record goes back; texts still waiting are shown later.
    void Dispose();

    TextList& texts() { return m_popTextList; }
    const TextList& texts() const { return m_popTextList; }

private:
    TextList m_popTextList;
};

} // namespace zq
