#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The render features' scene components read from template entries
// (docs/CONTENT.md, "Template components"): the instance groups of grass and props.
void registerFeaturesContent(content::TemplateComponentReaders& readers);

} // namespace zq
