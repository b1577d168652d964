/*
 * Steps one bone-matrix instance: time becomes a whole frame number, and the frame becomes the
 * index of its first texel in the baked data. UpdateAnimation leaves the results in the item, and
 * OnWillRenderObject copies them into the group's arrays at the slot it is given, which need not
 * equal cullingIdx.
 */
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"

#include "render/instancing/clip_time.h"

#include <cmath>

namespace zq::EasyGPUInstancing {

using namespace clip_time;

std::shared_ptr<RendererGroupItemAnimated_BoneMatrix> RendererGroupItemAnimated_BoneMatrix::Create(
    std::shared_ptr<Locomotion> locomotion) {
    auto item = std::make_shared<RendererGroupItemAnimated_BoneMatrix>();
    item->locomotionData = std::move(locomotion);
    return item;
}

void RendererGroupItemAnimated_BoneMatrix::OnWillRenderObject(int index) {
    if (!group) return;
    group->startIndexArray->set(index, startIndex);
    group->nextStartIndexArray->set(index, nextStartIndex);
    group->arrayVertexLerp->set(index, uv_lerp);
    group->colorArray->set(index, {blendColor.r, blendColor.g, blendColor.b, blendColor.a});
}

void RendererGroupItemAnimated_BoneMatrix::UpdateAnimation() {
    Step s;
    if (!beginStep(s)) return;
    const InstancingAnimationClip& c = *s.current;
    const auto frameAt = [](float x, const InstancingAnimationClip& clip) {
        // Scaling by totalFrame - 1 keeps the last frame for the very end: a share of 0.5 in a
        // 31-frame clip gives floor(0.5 * 30) = 15.
        return clampFrame(static_cast<int>(std::floor(share(x, clip.length) * static_cast<float>(clip.totalFrame - 1))),
                          clip.totalFrame);
    };
    if (s.normal) {
        const float L = c.length;
        currentAnimTimer = s.t;
        // A finished clip that does not loop holds its last frame, and so does one without a
        // length.
        const int f = (s.finished && !c.isLoop) || !(L > 0) ? clampFrame(c.totalFrame - 1, c.totalFrame)
                                                             : frameAt(place(s.t, L, true), c);
        currentAnimFrame = f;
        uv_lerp = 0;
        // With a clip startIndex of 100, 20 bones and frame 2 this is 100 + 2 * 20 * 3 = 220.
        startIndex = static_cast<float>(c.startIndex + f * c.bonesCount * 3);
        if (s.finished) currentAnimTimer = place(s.t, L, true);
    } else {
        const InstancingAnimationClip& nx = *s.next;
        currentAnimFrame = frameAt(s.a, c);
        startIndex = static_cast<float>(c.startIndex + currentAnimFrame * c.bonesCount * 3);
        nextAnimFrame = frameAt(s.b, nx);
        nextStartIndex = static_cast<float>(nx.startIndex + nextAnimFrame * nx.bonesCount * 3);
    }
    endStep(s);
}

} // namespace zq::EasyGPUInstancing
