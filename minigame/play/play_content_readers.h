#pragma once
#include "platform/content/template_component_readers.h"

namespace zq::minigame {

// The play's template entries (docs/CONTENT.md): every component of the play
// scene and of the level templates, their references by node path and their
// assets by content address.
void registerMinigamePlayContent(content::TemplateComponentReaders& readers);

} // namespace zq::minigame
