#pragma once
#include "platform/content/template_component_readers.h"

namespace zq::minigame {

// The save controller's template entry (docs/CONTENT.md): "heroData" and
// "dataAchievement", the content addresses of the two catalogues (data
// assets of the types "HeroData" and "DataAchievement").
void registerMinigameSaveContent(content::TemplateComponentReaders& readers);

} // namespace zq::minigame
