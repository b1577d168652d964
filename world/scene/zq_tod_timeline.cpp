/*
 * Blends fog clips into the bound manager's live data and scales the game's time over a clip. The
 * mixer captures the scene's own fog once, overwrites the data each frame and pushes it to the
 * shaders, then restores the captured values when destroyed. The time-scale clip likewise saves
 * the scale at play and sets it back when the graph stops.
 */
#include "world/scene/zq_tod_timeline.h"

#include "platform/engine/engine.h"
#include "world/scene/zq_tod_data.h"
#include "world/scene/zq_tod_mgr.h"

namespace zq {

void ZqTODDataMixer::ProcessFrame(Object* playerData, std::span<const Input> inputs) {
    auto* mgr = dynamic_cast<ZqTODMgr*>(playerData);
    if (!mgr) return;
    _mgr = Ref<ZqTODMgr>(mgr);
    ZqTODData* data = mgr->todData.get();
    // Captured before the first write below, because afterwards the data holds blended values
    // instead of the scene's own.
    if (!firstFrameHappend && data) {
        defaultFogStart = data->FogStart;
        defaultFogEnd = data->FogEnd;
        defaultFogBottom = data->FogBottom;
        defaultFogTop = data->FogTop;
        defaultFogColor = data->FogColor;
        firstFrameHappend = true;
    }
    float start = 0, end = 0, bottom = 0, top = 0, w = 0;
    Color color{0, 0, 0, 0};
    for (const Input& in : inputs) {
        if (!in.clip) continue;
        float wi = in.weight;
        start += wi * in.clip->FogStart;
        end += wi * in.clip->FogEnd;
        bottom += wi * in.clip->FogBottom;
        top += wi * in.clip->FogTop;
        color.r += wi * in.clip->FogColor.r;
        color.g += wi * in.clip->FogColor.g;
        color.b += wi * in.clip->FogColor.b;
        color.a += wi * in.clip->FogColor.a;
        w += wi;
    }
    if (!data) return;
    // Whatever the weights leave goes to the defaults: a default FogStart of 30 and one clip of 10
    // at weight 0.25 give 2.5 + 0.75 * 30 = 25.
    float rest = 1 - w;
    data->FogStart = start + rest * defaultFogStart;
    data->FogEnd = end + rest * defaultFogEnd;
    data->FogBottom = bottom + rest * defaultFogBottom;
    data->FogTop = top + rest * defaultFogTop;
    data->FogColor = {color.r + rest * defaultFogColor.r, color.g + rest * defaultFogColor.g,
                      color.b + rest * defaultFogColor.b, color.a + rest * defaultFogColor.a};
    mgr->SetShaderGlobalData();
}

void ZqTODDataMixer::OnPlayableDestroy() {
    // Nothing captured yet means nothing to give back: writing the empty
    // defaults would zero the scene's fog.
    bool captured = firstFrameHappend;
    firstFrameHappend = false;
    if (!captured) return;
    ZqTODMgr* mgr = _mgr.get();
    if (!mgr || !mgr->todData) return;
    ZqTODData& d = *mgr->todData;
    d.FogStart = defaultFogStart;
    d.FogEnd = defaultFogEnd;
    d.FogBottom = defaultFogBottom;
    d.FogTop = defaultFogTop;
    d.FogColor = defaultFogColor;
}

std::unique_ptr<ZqTODDataMixer> ZqTODControlTrack::CreateTrackMixer(int inputCount) {
    inputCount_ = inputCount;
    return std::make_unique<ZqTODDataMixer>();
}

void TimeScalePlayable::OnBehaviourPlay() { originTimeScale = Engine::current().time().timeScale(); }

void TimeScalePlayable::PrepareFrame(double clipTime, double clipDuration) {
    float t = clipDuration > 0 ? static_cast<float>(clipTime / clipDuration) : 1.0f;
    // The factor applies to the saved scale, not the current one, so frames do not compound: a
    // saved 2 and a curve value of 0.5 give 1 each time.
    Engine::current().time().setTimeScale(originTimeScale * scaleCurve.Evaluate(t));
}

void TimeScalePlayable::OnGraphStop() { Engine::current().time().setTimeScale(originTimeScale); }

} // namespace zq
