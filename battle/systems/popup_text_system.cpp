/*
 * Turns a request for a text over a character into a pooled record, filled from the character's
 * text position and camp and handed to the list with its delay. Ticks and disposal are passed on
 * to that list.
 */
#include "battle/systems/popup_text_system.h"

#include "battle/systems/character_text_position.h"
#include "battle/systems/gs.h"
#include "battle/units/scene_character.h"

#include <string>

namespace zq {

PopupTextSystem* detail::currentPopupTexts() { return GS::PopupText(); }

PopupTextSystem::PopupTextSystem() : RecordedAgent("PopupTextSystem") {}

void PopupTextSystem::CreatePopupText(int actorId, int hasHelp, int textid, float duration, float delay,
                                      int imgType) {
    log_.add("CreatePopupText " + std::to_string(actorId) + " " + std::to_string(hasHelp) + " " +
             std::to_string(textid) + " " + RequestLog::number(duration) + " " + RequestLog::number(delay) +
             " " + std::to_string(imgType));
    // The lookup fills c along with the position, so c is read only after a position came back.
    const SceneCharacter* c = nullptr;
    auto pos = CharacterTextPosition(actorId, &c);
    if (!pos) return;
    auto action = TextList::Take();
    const CharacterCampType camp = c->GetCampType();
    // Help on an enemy gives 0, and so does harm on a friendly character.
    action->m_col = (hasHelp != 0 && camp == CharacterCampType::Friendly) ||
                            (hasHelp == 0 && camp == CharacterCampType::Enemy)
                        ? 1
                        : 0;
    // m_duration travels with the event, while LifeTime is what the record's own tick counts down.
    action->m_duration = duration;
    action->LifeTime = duration;
    action->m_strValueID = textid;
    action->m_imgType = imgType;
    action->m_startPos = *pos;
    TextList::ShowAfter(std::move(action), delay);
}

void PopupTextSystem::OnUpdate(float dt, float) { m_popTextList.Tick(dt); }

void PopupTextSystem::Dispose() {
    log_.add("Dispose");
    m_popTextList.DisposeAll();
}

} // namespace zq
