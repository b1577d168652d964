#include "world/quality/zq_common_const.h"

#include "core/common/zq_singleton.h"

namespace zq {

namespace {

// The run's switches; resetSingletons starts them afresh.
struct CommonSwitches : ZqSingleton<CommonSwitches> {
    bool isOpenSceneAdaptive = true;
};

} // namespace

bool ZqCommonConst::isOpenSceneAdaptive() { return CommonSwitches::Instance().isOpenSceneAdaptive; }

void ZqCommonConst::setIsOpenSceneAdaptive(bool on) { CommonSwitches::Instance().isOpenSceneAdaptive = on; }

} // namespace zq
