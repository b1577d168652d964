#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The readers of template entries (docs/CONTENT.md, "Template components")
// of the effects that follow paths: ZqLineRenderer with its waypoints and
// materials, MarchingLineTest and ZqBezierFxCurve. Part of the effects'
// content module.
void registerPathFxContent(content::TemplateComponentReaders& readers);

} // namespace zq
