#include "battle/gs.h"

namespace zq {

namespace {
struct Schedulers {
    std::unique_ptr<UpdateSystem> update, late, fixed;
};
Schedulers& schedulers() {
    static Schedulers s;
    return s;
}
} // namespace

void GS::RuntimeOnLoad() {
    auto& s = schedulers();
    s.update = std::make_unique<UpdateSystem>("Update");
    s.late = std::make_unique<UpdateSystem>("LateUpdate");
    s.fixed = std::make_unique<UpdateSystem>("FixedUpdate");
}

UpdateSystem* GS::updateSystem() { return schedulers().update.get(); }
UpdateSystem* GS::lateUpdateSystem() { return schedulers().late.get(); }
UpdateSystem* GS::fixedUpdateSystem() { return schedulers().fixed.get(); }
void GS::Reset() { schedulers() = {}; }

} // namespace zq
