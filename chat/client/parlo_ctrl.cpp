#include "chat/client/parlo_ctrl.h"

#include "core/common/zq_singleton.h"

namespace zq {

namespace {
struct FacadeExit {
    ParloCtrl::ExitHook hook;
};
ParloCtrl::ExitHook& facadeExit() { return ZqSingleton<FacadeExit>::Instance().hook; }
} // namespace

void ParloCtrl::Exit() {
    if (auto& h = facadeExit()) h();
}

void ParloCtrl::SetFacadeExit(ExitHook hook) { facadeExit() = std::move(hook); }

} // namespace zq
