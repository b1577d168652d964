#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The render features' readers of template entries (docs/CONTENT.md,
// "Template components"): fur and its sway, the cloud, the post-process
// volume control, the mirror and its planar reflection, DepthRenderer,
// MultiLitsContainer, WindzoneExtended, eye, ResetMaterialTool and
// ShaderInclude.
void registerRenderFeaturesContent(content::TemplateComponentReaders& readers);

} // namespace zq
