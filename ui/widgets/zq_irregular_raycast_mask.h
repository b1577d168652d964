#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/graphic.h"

namespace zq {

class Image;

// Lets rays hit its image only where the sprite's pixel is more opaque than
// alpahThreshold. An image without a sprite or texture takes every hit. A
// texture that cannot be read logs once and removes the filter; until the
// removal at the frame's end the image takes rays as if it had none.
class ZqIrregularRaycastMask : public Component, public ICanvasRaycastFilter {
public:
    const char* typeName() const override { return "ZqIrregularRaycastMask"; }
    static constexpr const char* kNotReadable =
        "Mask texture not readable, set your sprite to Texture Type 'Advanced' and check 'Read/Write Enabled'";

    float alpahThreshold = 0.5f;

    void start() override;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

private:
    Ref<Image> _image;
    mutable bool gone_ = false;
};

} // namespace zq
