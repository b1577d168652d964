#pragma once
#include "core/common/zq_singleton.h"

namespace zq::ZqFw {

// Five quality switches that only the scripts read and write; all on at
// creation. The scripts may make further instances beside the single one.
class ZqOptimizeMgr : public ZqSingleton<ZqOptimizeMgr> {
public:
    bool openSceneShadow = true;
    bool openMultiLit = true;
    bool openPostProcess = true;
    bool openFog = true;
    bool openDebug = true;
};

} // namespace zq::ZqFw
