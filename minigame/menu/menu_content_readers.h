#pragma once
#include "platform/content/template_component_readers.h"

namespace zq::minigame {

// The menu's template entries (docs/CONTENT.md): MenuController, LevelPanel,
// SettingPanel and EventPopupDone, their references by node path.
void registerMinigameMenuContent(content::TemplateComponentReaders& readers);

} // namespace zq::minigame
