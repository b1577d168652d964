/*
 * Steps one vertex-position instance: the time in a clip becomes a fraction, and the fraction a V
 * coordinate between the clip's animStartV and animEndV. Outside a transition both V values are
 * the same; during one, each clip gets its own, and beginStep has already set the blend factor.
 * OnWillRenderObject copies the stored values to the group's arrays.
 */
#include "render/instancing/renderer_group_item_animated_vertex_position.h"

#include "render/instancing/clip_time.h"

#include <cmath>

namespace zq::EasyGPUInstancing {

using namespace clip_time;

std::shared_ptr<RendererGroupItemAnimated_VertexPosition> RendererGroupItemAnimated_VertexPosition::Create(
    std::shared_ptr<Locomotion> locomotion) {
    auto item = std::make_shared<RendererGroupItemAnimated_VertexPosition>();
    item->locomotionData = std::move(locomotion);
    return item;
}

void RendererGroupItemAnimated_VertexPosition::OnWillRenderObject(int index) {
    if (!group) return;
    group->arrayVertex_0->set(index, uv_vertical_0);
    group->arrayVertex_1->set(index, uv_vertical_1);
    group->arrayVertexLerp->set(index, uv_lerp);
    group->colorArray->set(index, {blendColor.r, blendColor.g, blendColor.b, blendColor.a});
}

void RendererGroupItemAnimated_VertexPosition::UpdateAnimation() {
    Step s;
    if (!beginStep(s)) return;
    const InstancingAnimationClip& c = *s.current;
    if (s.normal) {
        const float L = c.length;
        const float at = place(s.t, L, c.isLoop);
        currentAnimTimer = at;
        // A finished clip that does not loop sits at its end, and a clip without length counts as
        // ended, which also avoids dividing by zero.
        const float n = (s.finished && !c.isLoop) || !(L > 0) ? 1.f : at / L;
        // With animStartV 0.2, animEndV 0.6 and n 0.5 both become 0.4.
        uv_vertical_0 = uv_vertical_1 = c.animStartV + n * (c.animEndV - c.animStartV);
        uv_lerp = 0;
        // n = 1 in a 30-frame clip gives 30, one past the last frame index, hence the clamp for
        // currentAnimFrame.
        anim_0_matrixIndex = static_cast<int>(n * static_cast<float>(c.totalFrame));
        // Attachments follow the frame shown.
        currentAnimFrame = clampFrame(anim_0_matrixIndex, c.totalFrame);
    } else {
        const InstancingAnimationClip& nx = *s.next;
        const float u0 = share(s.a, c.length), u1 = share(s.b, nx.length);
        uv_vertical_0 = c.animStartV + u0 * (c.animEndV - c.animStartV);
        uv_vertical_1 = nx.animStartV + u1 * (nx.animEndV - nx.animStartV);
        anim_0_matrixIndex = static_cast<int>(u0 * static_cast<float>(c.totalFrame));
        anim_1_matrixIndex = static_cast<int>(u1 * static_cast<float>(nx.totalFrame));
        currentAnimFrame = clampFrame(anim_0_matrixIndex, c.totalFrame);
    }
    endStep(s);
}

} // namespace zq::EasyGPUInstancing
