#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads a "ZqLuaBehavior" template entry, so that a window template names
// its script class: "luaFile" ("ui/Shop:Main" form), "autoRun", "sceneName"
// and "openSoundIdList" (whole numbers). The class is loaded by each copy
// at its creation, never by the template.
class ZqLuaBehaviorReader {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

// The script behaviours' content module (its row in an executable's content table).
void registerBehaviorContent(content::TemplateComponentReaders& readers);

} // namespace zq
