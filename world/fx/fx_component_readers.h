#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The effect components' readers of template entries (docs/CONTENT.md,
// "Template components"): ZqFxBehaviour with its part lists, ZqFxRotate and
// ZqSceneFxBehaviour.
void registerFxContent(content::TemplateComponentReaders& readers);

} // namespace zq
