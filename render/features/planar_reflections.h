#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/render_pipeline.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Camera;
class GameObject;
class RenderTexture;
class ScriptableRenderContext;

// A planar mirror's view: before every game camera renders, a hidden
// reflection camera renders the scene as seen in the plane (through the
// target, along its up) into a texture published as
// "_PlanarReflectionTexture", with "_PlanarProjMatrix" to sample it by.
class PlanarReflections : public Component {
public:
    enum class ResolutionMulltiplier { Full = 0, Half = 1, Third = 2, Quarter = 3 };
    struct PlanarReflectionSettings {
        ResolutionMulltiplier m_ResolutionMultiplier = ResolutionMulltiplier::Third;
        float m_ClipPlaneOffset = 0.07f;
        int m_ReflectLayers = -1;
        bool m_Shadows = false;
    };
    // The scene settings a reflection render changes, to put them back.
    struct PlanarReflectionSettingData {
        bool fog = false;
        int maxLod = 0;
        float lodBias = 1;
        void Set();
        void Restore() const;
    };
    using Notification = std::function<void(ScriptableRenderContext&, Camera&)>;

    const char* typeName() const override { return "PlanarReflections"; }
    PlanarReflections() = default;
    PlanarReflections(const PlanarReflections& o)
        : Component(o), m_settings(o.m_settings), target(o.target), m_planeOffset(o.m_planeOffset) {}
    ~PlanarReflections() override;

    PlanarReflectionSettings m_settings;
    Ref<GameObject> target;
    float m_planeOffset = 0;
    Ref<Camera> _reflectionCamera;
    std::shared_ptr<RenderTexture> _reflectionTexture;
    std::string _planarReflectionTextureId = "_PlanarReflectionTexture";
    float _oldReflectionTextureSize = 0;

    // Told before each reflection render (render context, reflection camera).
    static std::vector<Notification>& BeginPlanarReflections();

    // The share of the camera's size a multiplier renders at.
    static float Factor(ResolutionMulltiplier m);

    // The reflection camera's matrices of the last render (the stand-in
    // camera has no settable matrices, so they are kept here).
    const Matrix4x4& reflectionWorldToCamera() const { return reflectionView_; }
    const Matrix4x4& reflectionProjection() const { return reflectionProjection_; }
    // Reflection renders made.
    int renders() const { return renders_; }

    void ExecutePlanarReflections(ScriptableRenderContext& context, Camera& camera);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    Camera& reflectionCamera();
    void cleanUp();

    RenderPipeline::CameraCallback onBeginCamera_;
    bool subscribed_ = false;
    Matrix4x4 reflectionView_;
    Matrix4x4 reflectionProjection_;
    int renders_ = 0;
};

} // namespace zq
