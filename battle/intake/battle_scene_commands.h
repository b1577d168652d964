#pragma once
#include "battle/intake/battle_record_structs.h"

#include <functional>

namespace zq {

// The handlers of the scene's commands (opcodes 0 to 16), one per record and
// named after it, each given the record's fields as they stand. The battle
// scene fills them (RWCData::Commands()); an empty one drops its record. The
// object map's commands (20 to 28) need no filling: their readers call
// BattleDataMgr.
struct BattleSceneCommands {
#define ZQ_BATTLE_SCENE_RECORD(op, Name, FIELDS) std::function<void(const battle_records::Name&)> Name;
#define ZQ_BATTLE_OBJECT_RECORD(op, Name, FIELDS)
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_SCENE_RECORD
#undef ZQ_BATTLE_OBJECT_RECORD
};

} // namespace zq
