#include "platform/engine/settings.h"

namespace zq {

const char* orientationName(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait:
        return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
        return "AutoRotation";
    }
    return "?";
}

} // namespace zq
