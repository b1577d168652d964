#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"

#include <memory>
#include <vector>

namespace zq {

class CommandBuffer;
class RenderTargetIdentifier;
class RenderTexture;
class UniversalAdditionalCameraData;

// What kind of view a camera renders, by the engine's numbering.
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, Reflection = 16 };
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. The camera looks along its transform's forward (+z)
// over its target (the screen, or targetTexture); nothing is drawn: each
// frame the render pipeline records what it would draw (RenderPipeline).
// Enabled cameras on active objects take part in the frame, in enabling order.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }
    Camera() = default;
    // A copy takes the settings, not the capture actions.
    Camera(const Camera& o);

    float depth = 0;
    bool orthographic = true;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    // The vertical view angle in degrees (perspective).
    float fieldOfView = 60;
    // The layers drawn: bit n for layer n.
    int cullingMask = -1;
    CameraType cameraType = CameraType::Game;
    // Null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Settings the stand-in keeps as given (nothing is drawn): the clip
    // planes, what the camera may use, and how its target is cleared.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Its target descriptor is marked for the dynamic-resolution factors
    // (ScalableBufferManager), which passes apply where they size by it.
    bool allowDynamicResolution = false;
    bool allowHDR = true;
    bool allowMSAA = true;
    bool useOcclusionCulling = true;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // The size of what the camera renders into.
    int pixelWidth() const;
    int pixelHeight() const;
    // The same, with the dynamic-resolution factors when the camera allows them.
    int scaledPixelWidth() const;
    int scaledPixelHeight() const;
    float aspect() const;

    // Extra textures the camera's frame makes for shaders, as bits.
    enum DepthTextureMode : int {
        DepthTextureNone = 0,
        DepthTextureDepth = 1,
        DepthTextureDepthNormals = 2,
        DepthTextureMotionVectors = 4
    };
    int depthTextureMode = DepthTextureNone;
    // The view's matrices in the engine's convention: view space looks down
    // -z, the projection maps the view volume onto the cube -1..1 (camera_matrices.cpp).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The render pipeline's data on the same object, when it has them.
    UniversalAdditionalCameraData* additionalData() const;

    // A world point as (screen x, screen y, distance along forward), screen in
    // pixels from the lower left. A point at or behind the camera keeps
    // its depth of 0 or less and a meaningless position, as engines do.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    // The inverse of WorldToScreenPoint: the world point under the screen
    // point (pixels from the lower left) at distance z along forward.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // Called with the camera's final image once the camera has rendered,
    // to copy it with the frame's command buffer.
    using CaptureAction = Delegate<void(const RenderTargetIdentifier& source, CommandBuffer& cmd)>;
    void AddCaptureAction(CaptureAction action);
    // Removes every action equal to this one.
    void RemoveCaptureAction(const CaptureAction& action);
    const std::vector<CaptureAction>& captureActions() const { return captureActions_; }

    // The first enabled camera on an active object tagged "MainCamera" in the
    // loaded scenes; null when there is none.
    static Camera* main();
    // The enabled cameras on active objects, in enabling order.
    static const std::vector<Camera*>& allCameras();

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<CaptureAction> captureActions_;
};

} // namespace zq
