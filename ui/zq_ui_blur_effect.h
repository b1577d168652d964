#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class RenderTexture;
class ScriptableRenderContext;
class Shader;
class Texture;

// On the UI camera: switched on, it grabs the final image of the next
// frame's cameras, blurs it (or only downscales it, without useBlur) into
// destRT and switches itself off again. ProcessBlurEffect serves components
// that hand it a texture of their own.
class ZqUIBlurEffect : public Component {
public:
    const char* typeName() const override { return "ZqUIBlurEffect"; }
    ZqUIBlurEffect() = default;
    // A copy takes the settings only.
    ZqUIBlurEffect(const ZqUIBlurEffect& o);
    ~ZqUIBlurEffect() override;

    enum class BlurType { GaussianBlur = 0, GrainyBlur = 1, KawaseBlur = 2, DualKawaseBlur = 3 };

    std::shared_ptr<Shader> shader;
    BlurType blurType = BlurType::KawaseBlur;
    // Working sizes are the source's shifted right by this many bits (0 to 15).
    int downSample = 2;
    float blurSpread = 0.6f;
    int iterations = 1;
    Ref<Camera> camera;
    std::shared_ptr<RenderTexture> destRT;
    std::string shaderName = "Shader/ZqFw/PostEffect/ZqBlurEffect";
    bool useBlur = true;
    std::shared_ptr<RenderTexture> srcRT;

    // The material made from the shader on first use; null without a shader.
    const std::shared_ptr<Material>& material();

    void ProcessBlurEffect(const std::shared_ptr<Texture>& source);
    void GaussianBlur(const std::shared_ptr<Texture>& source,
                      const std::shared_ptr<RenderTexture>& destination);
    void GrainyBlur(const std::shared_ptr<Texture>& source,
                    const std::shared_ptr<RenderTexture>& destination);
    void KawaseBlur(const std::shared_ptr<Texture>& source,
                    const std::shared_ptr<RenderTexture>& destination);
    void DualKawaseBlur(const std::shared_ptr<Texture>& source,
                        const std::shared_ptr<RenderTexture>& destination);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void OnBeginFrame(ScriptableRenderContext& context, const std::vector<Camera*>& cameras);
    void OnEndFrame(ScriptableRenderContext& context, const std::vector<Camera*>& cameras);
    void Capture(const RenderTargetIdentifier& source, CommandBuffer& cmd);
    std::shared_ptr<RenderTexture> working(const std::shared_ptr<Texture>& like, int width, int height) const;
    int shift() const;

    std::shared_ptr<Material> mat_;
    Camera::CaptureAction capture_;
    std::vector<Ref<Camera>> capturing_;
    bool requested_ = false;
    bool warnedNoShader_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zq
