#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/media/animation_curve.h"
#include "platform/render/camera.h"
#include "platform/ui/raw_image.h"

#include <memory>
#include <string>

namespace zq {

class Material;
class RenderTexture;
class Shader;

// The wake-up transition: while it runs, the main camera renders into an
// off-screen target that is shown blurred on a full-screen image "BlurBg",
// the blur easing along the curve (one curve unit per 5 s); when the curve
// has run its course, event 5006 (STORYLINE_TRANSITION_END) goes out once.
// It comes with content; nothing adds it.
class ZqCameraAwakeScreenEffect : public Component {
public:
    const char* typeName() const override { return "ZqCameraAwakeScreenEffect"; }
    ZqCameraAwakeScreenEffect() = default;
    // A copy takes the authored values only.
    ZqCameraAwakeScreenEffect(const ZqCameraAwakeScreenEffect& o);
    ~ZqCameraAwakeScreenEffect() override;

    static constexpr float kSecondsPerCurveUnit = 5;

    // 0 fully blurred, 1 clear.
    float Progress = 0;
    int BlurIterations = 1;
    float BlurSpread = 1;
    float Eclosion = 0.1f;
    // 0 runs towards clear (until Progress exceeds 1), 1 towards blurred (until below 0).
    int StartProgress = 0;
    AnimationCurve Curve;
    std::string _shaderPath = "Shader/ZqFw/AwakeScreenEffect";

    // The size of the full-screen image in UI units.
    static Vector2 GetFitSize();

    bool canUpdate() const { return _canUpdate; }
    const std::shared_ptr<RenderTexture>& srcRT() const { return srcRT_; }
    const std::shared_ptr<RenderTexture>& destRT() const { return destRT_; }
    const std::shared_ptr<Material>& awakeMaterial() const { return _awakeMat; }
    RawImage* rawImg() const { return rawImg_.get(); }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void OnShader(const std::shared_ptr<Shader>& shader);
    void ProcessPicture();
    void ReleaseShader();

    std::shared_ptr<Shader> _shader;
    std::shared_ptr<Material> _awakeMat;
    std::shared_ptr<RenderTexture> srcRT_, destRT_;
    Ref<RawImage> rawImg_;
    Ref<Camera> mainCamera_;
    double _openTime = 0;
    bool _canUpdate = false;
    bool disabled_ = false;
    // Alive while the component is: a late shader finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zq
