#pragma once
#include "platform/engine/color.h"
#include "platform/engine/ref.h"
#include "platform/media/animation_curve.h"

#include <memory>
#include <span>

namespace zq {

class Object;
class ZqTODMgr;

// The timeline pieces that blend a scene's fog and drive the time scale. The
// timeline calls them: the mixer each frame with its clips' weights, the
// time-scale clip when it starts, each frame and when its graph stops.

// A fog clip (it can blend with its neighbours).
class ZqTODDataPlayableAsset;

// The clip's values, copied from its asset when the clip's playable is made.
struct ZqTODMgrPlayableBehaviour {
    float FogStart = 0, FogEnd = 0, FogBottom = 0, FogTop = 0;
    Color FogColor{0, 0, 0, 0};
};

class ZqTODDataPlayableAsset {
public:
    // The clip's capability: blending.
    static constexpr int kClipCaps = 16;
    float FogStart = 0, FogEnd = 0, FogBottom = 0, FogTop = 0;
    Color FogColor{0, 0, 0, 0};
    ZqTODMgrPlayableBehaviour CreatePlayable() const { return {FogStart, FogEnd, FogBottom, FogTop, FogColor}; }
};

// Blends the bound manager's fog towards its clips' values: each fog value
// becomes the weighted sum of the clips' plus what the weights leave of the
// defaults captured on the first frame, and is pushed. Destroyed, it writes
// the defaults back into the data without pushing.
class ZqTODDataMixer {
public:
    struct Input {
        float weight = 0;
        const ZqTODMgrPlayableBehaviour* clip = nullptr;
    };

    void ProcessFrame(Object* playerData, std::span<const Input> inputs);
    void OnPlayableDestroy();

    Ref<ZqTODMgr> _mgr;
    bool firstFrameHappend = false;
    float defaultFogStart = 0, defaultFogEnd = 0, defaultFogBottom = 0, defaultFogTop = 0;
    Color defaultFogColor{0, 0, 0, 0};
};

// A track bound to a ZqTODMgr whose mixer is a ZqTODDataMixer.
class ZqTODControlTrack {
public:
    std::unique_ptr<ZqTODDataMixer> CreateTrackMixer(int inputCount);
    int inputCount() const { return inputCount_; }

private:
    int inputCount_ = 0;
};

// Drives the game's time scale from a curve over the clip's normalised time,
// relative to the time scale it found when it started.
class TimeScalePlayable {
public:
    AnimationCurve scaleCurve;
    float originTimeScale = 1;

    void OnBehaviourPlay();
    // A clip of length 0 samples its curve at 1.
    void PrepareFrame(double clipTime, double clipDuration);
    void OnGraphStop();
};

} // namespace zq
