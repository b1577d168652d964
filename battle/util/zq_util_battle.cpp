#include "battle/util/zq_util_battle.h"

#include "battle/scene/actor_display_mgr.h"

namespace zq {

void ZqUtilBattle::ShowCameraMask(bool isNeed) {
    if (ActorDisplayMgr* d = ActorDisplayMgr::Instance()) d->ShowCameraMask(isNeed);
}

} // namespace zq
