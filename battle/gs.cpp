/*
 * Holds the three update schedulers in one singleton that RuntimeOnLoad fills. Until it has run
 * the getters return null, and running it again destroys the earlier schedulers, so callers must
 * not keep a pointer across that call.
 */
#include "battle/gs.h"

#include "core/common/zq_singleton.h"

namespace zq {

namespace {
struct Schedulers {
    std::unique_ptr<UpdateSystem> update, late, fixed;
};
Schedulers& schedulers() { return ZqSingleton<Schedulers>::Instance(); }
} // namespace

void GS::RuntimeOnLoad() {
    auto& s = schedulers();
    s.update = std::make_unique<UpdateSystem>(UpdateSystem::Mode::Update);
    s.late = std::make_unique<UpdateSystem>(UpdateSystem::Mode::LateUpdate);
    s.fixed = std::make_unique<UpdateSystem>(UpdateSystem::Mode::FixedUpdate);
}

UpdateSystem* GS::Update() { return schedulers().update.get(); }
UpdateSystem* GS::LateUpdate() { return schedulers().late.get(); }
UpdateSystem* GS::FixedUpdate() { return schedulers().fixed.get(); }

} // namespace zq
