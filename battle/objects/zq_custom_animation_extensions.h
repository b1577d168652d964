#pragma once
#include "battle/objects/custom_curve_action.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zq {

class Material;

// The material animation tasks, one list for the client, in the order they
// were added. A task is found by its material's identity; killed tasks no
// longer match and leave the list at the next tick.
//
// Who ticks the list: the battle's curve system while it exists (in the
// battle's update), otherwise the engine's update phase by game time (the
// system "battle: material curves", made with the first task), or explicit
// Advance calls without an engine.
class ZqCustomAnimationExtensions {
public:
    ZqCustomAnimationExtensions() = delete;

    // A new task for the material (playing, from time 0), after the
    // material's older task was removed. None without material or clip.
    static std::shared_ptr<CustomCurveAction> ZqDOAddMatAnimation(
        const std::shared_ptr<Material>& material, std::shared_ptr<const ZqActorMatAniItemProfile> clipData,
        float playSpeed);
    // Each acts on the material's first task and returns it; none (doing
    // nothing) for a material without one.
    static std::shared_ptr<CustomCurveAction> ZqDOPauseMatAnimation(const std::shared_ptr<Material>& material);
    static std::shared_ptr<CustomCurveAction> ZqDOPlayMatAnimation(const std::shared_ptr<Material>& material);
    // Paused and marked killed; the next tick removes it.
    static std::shared_ptr<CustomCurveAction> ZqDOKillMatAnimation(const std::shared_ptr<Material>& material);

    static std::shared_ptr<CustomCurveAction> FindTask(const Material* material);

    // One tick of every task in order; finished tasks leave the list.
    static void Advance(float dt);
    static std::size_t taskCount();
    static const std::vector<std::shared_ptr<CustomCurveAction>>& tasks();

    // While held, only the holder's Advance calls move the tasks on (the
    // engine's own step stands aside). Nested holds count.
    static void ClaimTick();
    static void ReleaseTick();
};

} // namespace zq
