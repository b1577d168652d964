#pragma once
// The buff tables ("Buff", "BuffEffect", "BuffView").
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/buff_fields.h"
#include "config/schema/buff_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(BuffCfg)
ZQ_CFG_DEFINE_RECORD(BuffEffectCfg)
ZQ_CFG_DEFINE_RECORD(BuffViewCfg)

} // namespace zq
