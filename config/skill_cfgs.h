#pragma once
// The skill tables ("Skill", "SkillView", "SkillEffect"): loaded, read by nothing in the client.
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/skill_fields.h"
#include "config/schema/skill_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(SkillCfg)
ZQ_CFG_DEFINE_RECORD(SkillViewCfg)
ZQ_CFG_DEFINE_RECORD(SkillEffectCfg)

} // namespace zq
