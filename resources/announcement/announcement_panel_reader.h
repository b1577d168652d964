#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads an "AnnouncementPanel" template entry: the window's references, each
// a node path of the same template ("TextTitle", "CloseBtn", ... "ItemTextSubContent",
// see AnnouncementPanel); the text fields need a Text on their node, the two
// buttons a Button. Copies of the template point at their own nodes.
class AnnouncementPanelReader {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

// The announcement board's content module (its row in an executable's content table).
void registerAnnouncementContent(content::TemplateComponentReaders& readers);

} // namespace zq
