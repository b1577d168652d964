#pragma once
#include "platform/engine/component.h"

namespace zq {

// The engine's per-camera texture streaming controller; the stand-in streams
// nothing and keeps the bias for whoever reads it.
class StreamingController final : public Component {
public:
    const char* typeName() const override { return "StreamingController"; }
    // Mip levels to drop below what the camera would ask for.
    float streamingMipmapBias = 0;
};

} // namespace zq
