#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The UI toolkit's readers of template components (docs/CONTENT.md,
// "Template components"): RectTransform, Canvas, CanvasScaler, CanvasGroup,
// Image, RawImage, Text, Button and Toggle, each with its initial values.
// A field left out keeps the component's default; a field of the wrong
// shape, a non-finite number or an unknown enum name fails the template.
class UiComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);
    // Registers into the current instance.
    static void registerAll() { registerAll(content::TemplateComponentReaders::Instance()); }
};

} // namespace zq
