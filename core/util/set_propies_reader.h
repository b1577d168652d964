#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads a "SetPropies" template entry: "m_color" ([r, g, b] or [r, g, b, a]),
// "m_speed" and "m_EffSpeed" (numbers); a field left out keeps its default.
class SetPropiesReader {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

// The util library's row of an executable's content table.
void registerUtilContent(content::TemplateComponentReaders& readers);

} // namespace zq
