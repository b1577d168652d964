#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads an "OmbrelMeta" template entry: "hash" (0 .. 2^32-1) and "userData"
// ([{"key": ..., "value": ...}], absent when left out). The object
// references (root, eidToObjects) are not read: the engine copies
// references between components as they are, so a copy would still point
// into the template.
class OmbrelMetaReader {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

} // namespace zq
