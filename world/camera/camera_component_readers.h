#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// Reads the camera facilities' template entries (docs/CONTENT.md):
// "CameraStackController" (depth), "ZqCameraAwakeScreenEffect" (its
// authored values and its curve as keys) and "ZqCameraAnimBehaviour" (its
// field-of-view profile inline).
class CameraComponentReaders {
public:
    static void registerInto(content::TemplateComponentReaders& readers);
};

// The camera facilities' content module (its row in an executable's content table).
void registerCameraContent(content::TemplateComponentReaders& readers);

} // namespace zq
