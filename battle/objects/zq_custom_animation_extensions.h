#pragma once
#include "battle/objects/zq_actor_mat_ani_item_profile.h"

#include <memory>

namespace zq {

class Material;

// A material-curve task: one clip playing on one material.
struct MatCurveTask {
    std::weak_ptr<Material> material;
    std::shared_ptr<const ZqActorMatAniItemProfile> clip;
    float time = 0;
    float speed = 1;
    bool paused = false;
    bool ended = false;
};

// The material-curve tasks, advanced each frame by game time in the
// engine's update phase (the system "battle: material curves", made with
// the first task), or by explicit Advance calls without an engine. A task ends when its clip (not looping)
// reaches its length, when its material goes, or when a new clip starts on
// the same material.
class ZqCustomAnimationExtensions {
public:
    ZqCustomAnimationExtensions() = delete;

    static std::shared_ptr<MatCurveTask> ZqDOAddMatAnimation(const std::shared_ptr<Material>& material,
                                                             std::shared_ptr<const ZqActorMatAniItemProfile> clipData,
                                                             float playSpeed);
    static void ZqDOPauseMatAnimation(const std::shared_ptr<Material>& material);
    static void ZqDOPlayMatAnimation(const std::shared_ptr<Material>& material);
    // The first running task of the material; none when there is none.
    static std::shared_ptr<MatCurveTask> FindTask(const Material* material);

    // Moves every task on by dt seconds and writes its curves.
    static void Advance(float dt);
    static std::size_t taskCount();
};

} // namespace zq
