#pragma once
// The small tables: sounds and their language variants, camera shakes, device classes, battle texts and
// battle scene nodes.
#include "config/cfg_base.h"
#include "config/sub_tables.h"
#include "config/schema/sound_device_fields.h"
#include "config/schema/sound_device_generated.h"

namespace zq {

ZQ_CFG_DEFINE_RECORD(SoundCfg)
ZQ_CFG_DEFINE_RECORD(Sound2LangCodeCfg)
ZQ_CFG_DEFINE_RECORD(CameraShakeCfg)
ZQ_CFG_DEFINE_RECORD(DeviceCfg)
ZQ_CFG_DEFINE_RECORD(BattleTextCfg)
ZQ_CFG_DEFINE_RECORD(BattleSceneNodeCfg)

} // namespace zq
