#pragma once
#include "battle/objects/battle_structs.h"

#include <string>

namespace zq {

// "Position", "Dir", ...; the number for a value without a name.
std::string EnumName(UpdateObjectEnumType type);
// "Runing", "Pause", ...; the number for a value without a name.
std::string EnumName(UpdateObjectStateType state);
// "Id: 101, Type: Position, state: Runing, actorId: 0".
std::string ToString(const UpdateBattleObjectStruct& record);

} // namespace zq
