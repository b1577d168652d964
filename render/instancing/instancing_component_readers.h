#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The crowd components' readers of template entries (docs/CONTENT.md,
// "Template components"): the two animators, the script user, the
// projector-shadow camera and the baking pieces. One RendererAsset is made
// per data asset while something holds it, so every character of a type
// shares its groups.
void registerInstancingContent(content::TemplateComponentReaders& readers);

} // namespace zq
