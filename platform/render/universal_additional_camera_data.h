#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Camera;

// A base camera renders its own target and then its stack; an overlay
// camera renders only as an entry of a base camera's stack.
enum class CameraRenderType { Base = 0, Overlay = 1 };
enum class AntialiasingMode {
    None = 0,
    FastApproximateAntialiasing = 1,
    SubpixelMorphologicalAntiAliasing = 2
};
const char* antialiasingModeName(AntialiasingMode m);

// The render pipeline's settings of the camera on the same object.
class UniversalAdditionalCameraData : public Component {
public:
    const char* typeName() const override { return "UniversalAdditionalCameraData"; }

    CameraRenderType renderType = CameraRenderType::Base;
    // The overlays a base camera renders after itself, in order.
    std::vector<Ref<Camera>> cameraStack;
    bool renderPostProcessing = false;
    AntialiasingMode antialiasing = AntialiasingMode::None;
    // Stops NaN values spreading through post-processing.
    bool stopNaN = false;
    bool renderShadows = true;
    // The pipeline asset's renderer this camera uses; -1 is the asset's default.
    int rendererIndex = -1;

    void SetRenderer(int index) { rendererIndex = index; }
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
