#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The widgets' readers of template components (docs/CONTENT.md): the list
// view's settings, the countdowns, the rolling numbers and their cells, the
// list animations, the flying coins and their shadows. Fields that name
// other nodes are node paths, resolved once the tree is whole.
class ZqWidgetReaders {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
    // The material, sorting and lighting components and the small controls.
    static void registerMaterialsAndControls(content::TemplateComponentReaders& readers);
};

// The widgets' content module (its row in an executable's content table).
void registerWidgetsContent(content::TemplateComponentReaders& readers);

} // namespace zq
