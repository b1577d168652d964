#pragma once
#include "platform/content/template_component_readers.h"

namespace zq::minigame {

// The sound manager's template entry (docs/CONTENT.md): its two sources by
// node path and its clips by content address.
void registerMinigameSoundContent(content::TemplateComponentReaders& readers);

} // namespace zq::minigame
