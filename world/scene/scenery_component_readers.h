#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The map and scenery components' readers of template entries
// (docs/CONTENT.md): ZqMapInputController, ZqObjMouseEvent and
// ZqManorCameraCtrl. Part of the scenes' content module.
void registerSceneryContent(content::TemplateComponentReaders& readers);

} // namespace zq
