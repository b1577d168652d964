#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zq {

class RenderTexture;
class Transform;

// ZqUtil's render rows as a class of their own (the scripts reach them as
// ZqUtil members): they need the render features and the asset facade.
class ZqUtilRender {
public:
    ZqUtilRender() = delete;

    // The largest side GetRenderTexture takes.
    static constexpr int kMaxTextureSide = 16384;

    // The first feature of that name in the current pipeline's first renderer.
    static void SetRenderFeature(const std::string& name, bool isActive);
    // Every feature of that name gets the event; each must be a render-objects
    // feature, else std::invalid_argument names it and none changes.
    static void SetRenderFeatureEvent(const std::string& name, int eventId);
    static void SetPostProcessing(Transform* transCamera, bool isOpen);
    static void SetPostProcessingFXAA(Transform* transCamera, bool isOpen);
    // 8-bit RGBA, no mipmaps, old content discarded; sides outside 1..16384
    // are std::invalid_argument.
    static std::shared_ptr<RenderTexture> GetRenderTexture(int width, int height, int depthBuffer);
    static void ReleaseRT(const std::shared_ptr<RenderTexture>& rt);
    static void SetNgssShadow(Transform* transLight, bool enabled);

    // The latest request wins: its cube map becomes the custom reflection
    // when it arrives; one map is held at a time.
    static void SetCustomReflection(const std::string& resName);
    static void SetUIActorRenderSettings();

    static void ClearLandFog(const std::vector<int>& listOpen);
    static void RestLandFog(const std::vector<int>& listInit);
    static void SelectLandFog(int index);
    static void CancelSelectLandFog();
    // Every instance group on the object itself (not its children).
    static void OpenGpuInstancGrass(Transform* trans, bool isOpen);
    static void SetGPUSkinningIgnoreTimeScale(bool ignoreTimeScale);
};

} // namespace zq
