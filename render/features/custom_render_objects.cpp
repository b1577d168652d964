/*
 * Draws a filtered set of the camera's objects, optionally with another material, depth or stencil
 * state, or view. The feature copies its settings into one pass in Create, so later edits need
 * another Create, and it enqueues that pass whenever the renderer asks. On execution the pass
 * submits any replacement matrices, then the culled draw, then, if asked, the camera's own
 * matrices; that order confines the changed view to these objects.
 */
#include "render/features/custom_render_objects.h"

#include "platform/render/camera.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/gl.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"

namespace zq {

namespace {

// The pipeline's default unlit pass and its two forward passes.
const std::vector<std::string>& defaultShaderTags() {
    // Built on the first call and shared by later ones; it stands in when the settings name no
    // shader passes.
    static const std::vector<std::string> tags{"SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly"};
    return tags;
}

// The matrices the draws that follow take, as the pipeline sets them.
void setViewAndProjection(CommandBuffer& cmd, const Matrix4x4& view, const Matrix4x4& projection) {
    // The combined matrix is projection times view, so a point goes through the view first. It has
    // to be set along with its two parts, or shaders reading one and the other would disagree.
    cmd.SetGlobalMatrix("unity_MatrixV", view);
    cmd.SetGlobalMatrix("glstate_matrix_projection", projection);
    cmd.SetGlobalMatrix("unity_MatrixVP", projection * view);
}

} // namespace

CustomRenderObjectsPass::CustomRenderObjectsPass(std::string profilerTag, RenderPassEvent event,
                                                 std::vector<std::string> shaderTags,
                                                 RenderQueueType renderQueueType, int layerMask,
                                                 CustomCameraSettings cameraSettings)
    : ScriptableRenderPass(kPassName, event), m_ProfilerTag(std::move(profilerTag)),
      m_RenderQueueType(renderQueueType),
      m_ShaderTagIdList(shaderTags.empty() ? defaultShaderTags() : std::move(shaderTags)),
      m_CameraSettings(cameraSettings) {
    m_FilteringSettings.renderQueueRange = renderQueueType == RenderQueueType::All ? RenderQueueRange::all()
                                           : renderQueueType == RenderQueueType::Transparent
                                               ? RenderQueueRange::transparent()
                                               : RenderQueueRange::opaque();
    m_FilteringSettings.layerMask = layerMask;
}

// Switches the depth override on together with its values. Nothing here switches it off again, so
// dropping it takes a new pass.
void CustomRenderObjectsPass::SetDetphState(bool writeEnabled, CompareFunction function) {
    m_RenderStateBlock.overrideDepth = true;
    m_RenderStateBlock.depthWrite = writeEnabled;
    m_RenderStateBlock.depthCompare = function;
}

void CustomRenderObjectsPass::SetStencilState(int reference, CompareFunction compareFunction, StencilOp passOp,
                                              StencilOp failOp, StencilOp zFailOp) {
    // The leading true switches the override on; the values are matched by position, so their
    // order matters.
    m_RenderStateBlock.stencil = {true, reference, compareFunction, passOp, failOp, zFailOp};
}

void CustomRenderObjectsPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    Camera* camera = renderingData.camera;
    if (!camera) return;
    DrawingSettings drawing;
    drawing.shaderPassNames = m_ShaderTagIdList;
    // All sorts as Opaque does, so transparent objects drawn through it follow the opaque order
    // too.
    drawing.sorting = m_RenderQueueType == RenderQueueType::Transparent ? SortingCriteria::CommonTransparent
                                                                        : SortingCriteria::CommonOpaque;
    drawing.overrideMaterial = overrideMaterial;
    drawing.overrideMaterialPassIndex = overrideMaterialPassIndex;

    // The camera's matrices as the device takes them; into anything but the
    // screen the projection is flipped.
    const bool intoTexture = context.colorAttachment().name != "Screen";
    const Matrix4x4 cameraView = camera->worldToCameraMatrix();
    auto cmd = CommandBufferPool::Get(m_ProfilerTag);
    {
        ProfilingScope scope(*cmd, m_ProfilerTag);
        if (m_CameraSettings.overrideCamera) {
            // A camera of zero pixel height would divide by zero, so the aspect falls back to 1;
            // 1920 by 1080 gives about 1.78.
            const float aspect = camera->pixelHeight() > 0
                                     ? static_cast<float>(camera->pixelWidth()) / static_cast<float>(camera->pixelHeight())
                                     : 1.0f;
            const Matrix4x4 projection = GL::GetGPUProjectionMatrix(
                CameraMatrices::perspective(m_CameraSettings.cameraFieldOfView, aspect, camera->nearClipPlane,
                                            camera->farClipPlane),
                intoTexture);
            // The offset goes into the translation column of a copy, so it shifts the objects
            // along the view's axes, not the world's: an x of 2 adds 2 to each view-space x.
            // cameraView itself stays intact for the restore below.
            Matrix4x4 view = cameraView;
            const Vector4& o = m_CameraSettings.offset;
            view.at(0, 3) += o.x;
            view.at(1, 3) += o.y;
            view.at(2, 3) += o.z;
            view.at(3, 3) += o.w;
            setViewAndProjection(*cmd, view, projection);
        }
        // The matrices have to reach the context before the draw does. Clearing afterwards keeps
        // them from being submitted again with the buffer's later contents.
        context.ExecuteCommandBuffer(*cmd);
        cmd->Clear();
        ScriptableCullingParameters culling{camera->cullingMask};
        context.DrawRenderers(context.Cull(culling), drawing, m_FilteringSettings, m_RenderStateBlock);
        if (m_CameraSettings.overrideCamera && m_CameraSettings.restoreCamera)
            setViewAndProjection(*cmd, cameraView,
                                 GL::GetGPUProjectionMatrix(camera->projectionMatrix(), intoTexture));
    }
    // The profiling scope has closed by now, so this submission carries whatever it recorded on
    // closing, along with any restored matrices.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(std::move(cmd));
}

// Destroys any earlier pass, so it must not run while the renderer still holds that pass's
// pointer.
void CustomRenderObjects::Create() {
    const FilterSettings& filter = settings.filterSettings;
    renderObjectsPass = std::make_unique<CustomRenderObjectsPass>(settings.passTag, settings.Event, filter.PassNames,
                                                                  filter.RenderQueueType, filter.LayerMask,
                                                                  settings.cameraSettings);
    renderObjectsPass->overrideMaterial = settings.overrideMaterial;
    renderObjectsPass->overrideMaterialPassIndex = settings.overrideMaterialPassIndex;
    if (settings.overrideDepthState)
        renderObjectsPass->SetDetphState(settings.enableWrite, settings.depthCompareFunction);
    const CustomStencilStateData& s = settings.stencilSettings;
    if (s.overrideStencilState)
        renderObjectsPass->SetStencilState(s.stencilReference, s.stencilCompareFunction, s.passOperation,
                                           s.failOperation, s.zFailOperation);
}

void CustomRenderObjects::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!renderObjectsPass) Create();
    renderer.EnqueuePass(renderObjectsPass.get());
}

} // namespace zq
