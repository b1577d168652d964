#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/engine.h"
#include "platform/render/frame_record.h"
#include "platform/render/graphics.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zq {

class Camera;
class Renderer;
class RenderTexture;
class UniversalRenderPipelineAsset;

// The render stand-in of one engine. In the player loop's Render phase it
// draws the frame: the begin-frame callbacks with the base cameras ordered by
// depth (equal depths in enabling order), then each base camera and the
// overlays of its stack (a stack entry that is not an enabled overlay is
// skipped), each culled by its layer mask and drawn by its renderer's passes
// in event order, then the cameras' capture actions, then the end-frame
// callbacks. Nothing is drawn: the frame is recorded, and only the last
// frame's record is kept.
class RenderPipeline {
public:
    explicit RenderPipeline(Engine& engine);
    ~RenderPipeline();
    static RenderPipeline& current() { return Engine::current().extension<RenderPipeline>(); }

    // The asset cameras are drawn with unless their quality level carries
    // one; it starts with one plain renderer.
    const std::shared_ptr<UniversalRenderPipelineAsset>& asset() const { return asset_; }
    void setAsset(std::shared_ptr<UniversalRenderPipelineAsset> asset);

    // Told the base cameras of the frame before anything is drawn, and after.
    using FrameCallback = Delegate<void(ScriptableRenderContext&, const std::vector<Camera*>&)>;
    void addBeginFrameRendering(FrameCallback cb) { begin_.push_back(std::move(cb)); }
    void removeBeginFrameRendering(const FrameCallback& cb) { std::erase(begin_, cb); }
    void addEndFrameRendering(FrameCallback cb) { end_.push_back(std::move(cb)); }
    void removeEndFrameRendering(const FrameCallback& cb) { std::erase(end_, cb); }

    // Told each camera just before it renders (base, overlay and nested).
    using CameraCallback = Delegate<void(ScriptableRenderContext&, Camera&)>;
    void addBeginCameraRendering(CameraCallback cb) { beginCamera_.push_back(std::move(cb)); }
    void removeBeginCameraRendering(const CameraCallback& cb) { std::erase(beginCamera_, cb); }

    // Told, once a camera has culled, that it is about to draw the object
    // (a renderer of the object passed its layer mask). Returns the id to
    // remove it with.
    std::uint64_t addWillRenderObject(const GameObject& object, std::function<void(Camera&)> cb);
    void removeWillRenderObject(std::uint64_t id);

    // Renders one camera now, inside the frame (a reflection, say): recorded
    // as a nested base camera into its target.
    void RenderSingleCamera(Camera& camera);
    // Mirrored views wind their faces the other way round while set.
    bool invertCulling = false;

    // The frame drawn last (frame 0 and empty before the first).
    const FrameRecord& lastFrame() const { return last_; }

    // The enabled cameras on active objects in enabling order, and the renderers.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);

    // Where drawing outside a camera goes (null: the screen).
    const std::shared_ptr<RenderTexture>& activeTarget() const { return active_; }
    void setActiveTarget(std::shared_ptr<RenderTexture> rt) { active_ = std::move(rt); }
    GraphicsTier graphicsTier = GraphicsTier::Tier3;

    // Runs commands where they belong now: in the running pass, else among
    // the frame's immediate commands.
    ScriptableRenderContext& context() { return context_; }

    // The Render phase's work.
    void renderFrame();

private:
    std::vector<Camera*> baseCameras() const;
    // Returns the index of the camera's record.
    std::size_t renderCamera(Camera& camera, bool overlay, const TargetRecord& target,
                             const std::shared_ptr<RenderTexture>& targetTexture, bool nested = false);
    void runCaptures(Camera& camera, std::size_t recordIndex);
    void cull(const Camera& camera, RenderingData& data) const;

    Engine& engine_;
    std::uint64_t system_ = 0;
    std::shared_ptr<UniversalRenderPipelineAsset> asset_;
    std::vector<FrameCallback> begin_, end_;
    std::vector<CameraCallback> beginCamera_;
    struct WillRender {
        std::uint64_t id = 0;
        const GameObject* object = nullptr;
        std::function<void(Camera&)> cb;
    };
    std::vector<WillRender> willRender_;
    std::uint64_t nextWillRender_ = 1;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::shared_ptr<RenderTexture> active_;
    ScriptableRenderContext context_{*this};
    RenderingData data_;
    FrameRecord current_, last_;
};

} // namespace zq
