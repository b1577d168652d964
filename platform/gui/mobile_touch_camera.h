#pragma once
#include "platform/engine/component.h"

namespace zq {

// The touch camera controller of the world map's camera, as far as the test
// tools reach it: the zoom range and the current zoom.
class MobileTouchCamera : public Component {
public:
    float CamZoomMin = 35;
    float CamZoomMax = 100;
    float CamZoom = 50;
};

} // namespace zq
