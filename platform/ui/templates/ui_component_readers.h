#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

class Graphic;
class Image;
class InputField;
class RichText;
class ScrollRect;
class Text;

// The UI toolkit's readers of template components (docs/CONTENT.md,
// "Template components"): the rectangles, canvases, graphics and controls,
// the layout groups and masks, each with its initial values. A field left
// out keeps the component's default; a field of the wrong shape, a
// non-finite number or an unknown enum name fails the template. Fields that
// name other nodes of the template (a target graphic, a scroll view's
// content) or sprites by content address are resolved once the tree is
// whole; copies of the template point at their own nodes.
class UiComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);

    // The fields of the toolkit's kinds, for the readers of kinds derived
    // from them (a round image, a drag-aware scroll view, a field of one's own).
    static void readGraphicFields(const nlohmann::json& entry, Graphic& g);
    static void readImageFields(const nlohmann::json& entry, Image& i, content::TemplateLinks& links);
    static void readTextFields(const nlohmann::json& entry, Text& t);
    static void readRichTextFields(const nlohmann::json& entry, RichText& t, content::TemplateLinks& links);
    static void readScrollRectFields(const nlohmann::json& entry, ScrollRect& s, content::TemplateLinks& links);
    static void readInputFieldFields(const nlohmann::json& entry, InputField& f, content::TemplateLinks& links);
    // Registers into the current instance.
    static void registerAll() { registerAll(content::TemplateComponentReaders::Instance()); }
};

// The UI toolkit's content module (its row in an executable's content table).
void registerUikitContent(content::TemplateComponentReaders& readers);

} // namespace zq
