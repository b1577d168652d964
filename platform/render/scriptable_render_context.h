#pragma once
#include "platform/render/drawing_settings.h"
#include "platform/render/frame_record.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Camera;
class CommandBuffer;
class Material;
class RenderPipeline;
class RenderTargetIdentifier;
class RenderTexture;
class Texture;

// Runs rendering commands for the render pipeline and records them: inside
// a camera's pass into that pass, otherwise among the frame's immediate
// commands. Temporary targets a command buffer takes by name live until it
// releases them or the camera (or, outside cameras, the frame) ends.
class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(RenderPipeline& pipeline) : pipeline_(pipeline) {}
    ScriptableRenderContext(const ScriptableRenderContext&) = delete;
    ScriptableRenderContext& operator=(const ScriptableRenderContext&) = delete;
    ~ScriptableRenderContext();

    void ExecuteCommandBuffer(const CommandBuffer& cmd);
    // Draws renderers with their own materials, or all with one material's pass.
    void DrawRenderers(const std::vector<const Renderer*>& renderers,
                       const std::shared_ptr<Material>& overrideMaterial = nullptr, int overridePass = -1);
    void Submit() {}
    // Culls the pipeline's renderers for a camera's layers (scriptable_render_context_lists.cpp).
    CullingResults Cull(const ScriptableCullingParameters& parameters) const;
    // Draws the culled renderers the filter takes whose shader has a pass of
    // one of the drawing tags; recorded as one draw of renderers.
    void DrawRenderers(const CullingResults& cull, const DrawingSettings& drawing,
                       const FilteringSettings& filtering, const RenderStateBlock& stateBlock = {});

    // A Graphics.Blit: recorded here, the destination (null: the screen) made active.
    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
              const std::shared_ptr<Material>& material, int pass);

    // The pipeline's side: where commands go and what the camera's target is.
    void setSink(std::vector<RenderCommand>* sink) { sink_ = sink; }
    void setCameraRecord(CameraRecord* camera) { camera_ = camera; }
    // Starts the record of a pass of the camera being drawn; its commands go there.
    void beginPass(const std::string& name, int event);
    // The camera's post-processing, as the renderer's own pass applies it.
    void recordPostProcess(std::string what);
    void beginTarget(TargetRecord cameraTarget, std::shared_ptr<RenderTexture> cameraTexture);
    // Where draws of renderers and meshes go: the camera target (set with it)
    // unless the renderer draws the camera into an intermediate target.
    void setColorAttachment(TargetRecord target) { colorAttachment_ = std::move(target); }
    const TargetRecord& colorAttachment() const { return colorAttachment_; }
    // Draws go into another target while it lives (a shadow map, a depth texture).
    class AttachmentScope {
    public:
        AttachmentScope(ScriptableRenderContext& context, TargetRecord target)
            : context_(context), saved_(context.colorAttachment()) {
            context.setColorAttachment(std::move(target));
        }
        ~AttachmentScope() { context_.setColorAttachment(std::move(saved_)); }
        AttachmentScope(const AttachmentScope&) = delete;
        AttachmentScope& operator=(const AttachmentScope&) = delete;

    private:
        ScriptableRenderContext& context_;
        TargetRecord saved_;
    };
    // Kept in the record of the camera being drawn.
    void recordShadowExtraction(ShadowExtractionRecord extraction);
    // Gives back the temporaries still held.
    void releaseTemporaries();
    // A camera's temporaries are its own: those taken outside cameras wait aside.
    void beginCameraScope();
    void endCameraScope();

private:
    RenderCommand& emit(RenderCommandKind kind);
    TargetRecord resolve(const RenderTargetIdentifier& id) const;
    std::shared_ptr<Texture> textureOf(const RenderTargetIdentifier& id) const;
    void snapshot(RenderCommand& c, const Material* m) const;

    RenderPipeline& pipeline_;
    std::vector<RenderCommand>* sink_ = nullptr;
    CameraRecord* camera_ = nullptr;
    TargetRecord cameraTarget_;
    TargetRecord colorAttachment_;
    std::shared_ptr<RenderTexture> cameraTexture_;
    std::map<std::string, std::shared_ptr<RenderTexture>> temporaries_, aside_;
};

} // namespace zq
