/*
 * Keeps the list of running material clips and moves them forward, either from a running engine's
 * update or by direct calls to Advance. Adding a clip first kills the material's live task, and
 * FindTask skips killed ones, so a material has at most one task that can be found. Killing only
 * marks a task; the next Advance takes it off the list.
 */
#include "battle/objects/zq_custom_animation_extensions.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_loop.h"
#include "platform/render/material.h"

namespace zq {

namespace {

struct Tasks : ZqSingleton<Tasks> {
    std::vector<std::shared_ptr<CustomCurveAction>> list;
    // A count and not a flag, so the engine's tick returns only when all overlapping claims are
    // released.
    int claims = 0;
};

// The engine's frame step of the tasks, by game time, after the components'
// updates; made with the engine's first task, so a client without material
// clips runs no system for them.
class MatCurveTicker {
public:
    explicit MatCurveTicker(Engine& engine) : engine_(engine) {
        // The callback captures this, so the ticker must not be copied and has to remove the
        // system when it is destroyed.
        system_ = engine.playerLoop().addSystem(Phase::Update, "battle: material curves", [this] {
            // TryInstance, unlike Instance, does not create the task list just because a frame
            // ran.
            if (auto* t = Tasks::TryInstance(); t && t->claims == 0)
                ZqCustomAnimationExtensions::Advance(engine_.time().deltaTime());
        });
    }
    ~MatCurveTicker() { engine_.playerLoop().removeSystem(system_); }
    MatCurveTicker(const MatCurveTicker&) = delete;
    MatCurveTicker& operator=(const MatCurveTicker&) = delete;

private:
    Engine& engine_;
    PlayerLoop::SystemId system_{};
};

} // namespace

std::shared_ptr<CustomCurveAction> ZqCustomAnimationExtensions::FindTask(const Material* material) {
    if (!material) return nullptr;
    for (auto& t : Tasks::Instance().list)
        if (!t->Killed && t->Targets(material)) return t;
    return nullptr;
}

std::shared_ptr<CustomCurveAction> ZqCustomAnimationExtensions::ZqDOAddMatAnimation(
    const std::shared_ptr<Material>& material, std::shared_ptr<const ZqActorMatAniItemProfile> clipData,
    float playSpeed) {
    if (!material || !clipData) return nullptr;
    ZqDOKillMatAnimation(material);
    auto t = std::make_shared<CustomCurveAction>(material, std::move(clipData), playSpeed);
    Tasks::Instance().list.push_back(t);
    // Without a current engine nothing is attached here, and the task moves only through calls to
    // Advance.
    if (Engine* e = Engine::tryCurrent()) e->extension<MatCurveTicker>();
    return t;
}

std::shared_ptr<CustomCurveAction> ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(
    const std::shared_ptr<Material>& material) {
    auto t = FindTask(material.get());
    if (t) t->Pause();
    return t;
}

std::shared_ptr<CustomCurveAction> ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(
    const std::shared_ptr<Material>& material) {
    auto t = FindTask(material.get());
    if (t) t->Resume();
    return t;
}

std::shared_ptr<CustomCurveAction> ZqCustomAnimationExtensions::ZqDOKillMatAnimation(
    const std::shared_ptr<Material>& material) {
    auto t = FindTask(material.get());
    if (t) {
        t->Pause();
        t->Killed = true;
    }
    return t;
}

void ZqCustomAnimationExtensions::Advance(float dt) {
    auto& list = Tasks::Instance().list;
    // Tasks added during the tick start in the next one.
    const std::size_t n = list.size();
    // Survivors are moved down over finished tasks, keeping their order: if B of A, B, C ends, C
    // moves to index 1 and kept is 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (list[i]->OnUpdate(dt)) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    // Only the range from kept to n is erased, so tasks appended during the loop, at n and beyond,
    // survive.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

std::size_t ZqCustomAnimationExtensions::taskCount() { return Tasks::Instance().list.size(); }

// This is the live list, not a copy: adding and advancing change it, and killed tasks stay in it
// until the next tick.
const std::vector<std::shared_ptr<CustomCurveAction>>& ZqCustomAnimationExtensions::tasks() {
    return Tasks::Instance().list;
}

void ZqCustomAnimationExtensions::ClaimTick() { ++Tasks::Instance().claims; }

void ZqCustomAnimationExtensions::ReleaseTick() {
    // An extra release is ignored; a negative count would never equal 0 in the ticker's test and
    // would stop the tick.
    if (auto* t = Tasks::TryInstance(); t && t->claims > 0) --t->claims;
}

} // namespace zq
