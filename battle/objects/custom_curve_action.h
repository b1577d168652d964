#pragma once
#include "battle/objects/zq_actor_mat_ani_item_profile.h"

#include <memory>

namespace zq {

class Material;

// One material animation clip playing on one material: every tick samples
// the clip's curves at its time and writes them into the material's
// properties. The material is held weakly: a task whose material is gone
// finishes.
class CustomCurveAction {
public:
    CustomCurveAction(std::shared_ptr<Material> material, std::shared_ptr<const ZqActorMatAniItemProfile> clip,
                      float playSpeed);

    bool OnPause = false;
    std::shared_ptr<const ZqActorMatAniItemProfile> ClipData;
    std::weak_ptr<Material> TargetMat;
    float CurRunTime = 0;
    bool PlayOnAdd = true;
    bool Killed = false;
    float speed = 1;

    void Play() { OnPause = false; }
    void Resume() { OnPause = false; }
    void Stop() { OnPause = true; }
    void Pause() { OnPause = true; }
    // True when finished: killed, its material gone, or a clip that does not
    // loop past its end (after writing that last sample). A looping clip
    // starts again from 0, the time past its end dropped.
    bool OnUpdate(float dt);

    // Whether the task plays on this very material (identity, not name).
    bool Targets(const Material* material) const;
};

} // namespace zq
