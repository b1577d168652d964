#pragma once
// The effect table ("Effect"): one row per visual effect.
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/effect_fields.h"
#include "config/schema/effect_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(EffectCfg)

} // namespace zq
