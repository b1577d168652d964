#include "chat/client/parlo_ctrl.h"

namespace zq {

namespace {
ParloCtrl::ExitHook& facadeExit() {
    static ParloCtrl::ExitHook h;
    return h;
}
} // namespace

void ParloCtrl::Exit() {
    if (auto& h = facadeExit()) h();
}

void ParloCtrl::SetFacadeExit(ExitHook hook) { facadeExit() = std::move(hook); }

} // namespace zq
