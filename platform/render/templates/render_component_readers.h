#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The render components' readers of template entries (docs/CONTENT.md,
// "Template components"): Camera, UniversalAdditionalCameraData,
// MeshRenderer, SpriteRenderer, Light, PostProcessLayer and LODGroup, each
// with its initial values; materials and sprites are assets by content address.
class RenderComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);
};

// The render stand-in's content module (its row in an executable's content table).
void registerRenderContent(content::TemplateComponentReaders& readers);

} // namespace zq
