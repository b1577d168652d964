#pragma once
#include "platform/engine/object_remap.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A surface that UI graphics below it draw on. A root canvas (no canvas
// above it, or one that overrides sorting) owns its sorting order; a nested
// canvas without override shares its root's.
class Canvas final : public Component {
public:
    const char* typeName() const override { return "Canvas"; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    void remapReferences(const ObjectRemap& copies) override;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Screen pixels per canvas unit, set by a canvas scaler (1 without one).
    float scaleFactor = 1;
    // The vertex channels beyond position, colour and uv0 that the canvas
    // hands its shaders, as a mask of the k*Channel bits.
    static constexpr int kTexCoord1Channel = 1, kTexCoord2Channel = 2, kTexCoord3Channel = 4, kNormalChannel = 8,
                         kTangentChannel = 16;
    int additionalShaderChannels = 0;
    // Sprite pixels that make one canvas unit at a sprite's own 100 pixels per unit.
    float referencePixelsPerUnit = 100;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The canvas whose sorting order this one draws with.
    const Canvas& sortingCanvas() const;
    int effectiveSortingOrder() const { return sortingCanvas().sortingOrder; }
    // The nearest enabled canvas above this one; null for a root.
    Canvas* parentCanvas() const;
};

} // namespace zq
