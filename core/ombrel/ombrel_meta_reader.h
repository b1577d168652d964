#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads an "OmbrelMeta" template entry: "hash" (0 .. 2^32-1) and "userData"
// ([{"key": ..., "value": ...}], absent when left out), "root" (a node path)
// and "eidToObjects" ([{"eid": ..., "gameObject": path}]); the paths name
// nodes of the same template, and copies of it point at their own nodes.
class OmbrelMetaReader {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

// The exported layouts' content module (its row in an executable's content table).
void registerOmbrelContent(content::TemplateComponentReaders& readers);

} // namespace zq
