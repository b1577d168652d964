#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

class GameObject;

// The "VAD_GPUInstanceGroup" template entry (docs/CONTENT.md): its material,
// mesh, size, lightmap choice and instances.
void readInstanceGroup(GameObject& go, const nlohmann::json& entry, content::TemplateLinks& links);

} // namespace zq
