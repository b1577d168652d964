#pragma once
// The hero table ("Hero"): one row per hero or unit type; the client reads only Model.
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/hero_fields.h"
#include "config/schema/hero_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(HeroCfg)

} // namespace zq
