#pragma once
// Records of the schema that no table file is loaded for (no factory branch, no loader entry).
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/function_misc_fields.h"
#include "config/schema/function_misc_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(FunctionsCfg)
ZQ_CFG_DEFINE_RECORD(MiscCfg)

} // namespace zq
