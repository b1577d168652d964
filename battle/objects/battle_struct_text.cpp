/*
 * Turns update records and their enums into text. ToString builds its line from the two EnumName
 * overloads, so a value without a name still shows up as a number.
 */
#include "battle/objects/battle_struct_text.h"

namespace zq {

std::string EnumName(UpdateObjectEnumType type) {
    // There is no default case, so compilers can warn when a new enumerator lacks its name here.
    switch (type) {
    case UpdateObjectEnumType::Position: return "Position";
    case UpdateObjectEnumType::Dir: return "Dir";
    case UpdateObjectEnumType::Animation: return "Animation";
    case UpdateObjectEnumType::Bone: return "Bone";
    case UpdateObjectEnumType::SubObj: return "SubObj";
    case UpdateObjectEnumType::AcceSpeed: return "AcceSpeed";
    case UpdateObjectEnumType::Reset: return "Reset";
    case UpdateObjectEnumType::Scale: return "Scale";
    }
    // Reached by values outside the enum's list: a Type of 9 gives "9".
    return std::to_string(static_cast<int>(type));
}

std::string EnumName(UpdateObjectStateType state) {
    switch (state) {
    case UpdateObjectStateType::Runing: return "Runing";
    case UpdateObjectStateType::Pause: return "Pause";
    case UpdateObjectStateType::Resume: return "Resume";
    case UpdateObjectStateType::End: return "End";
    }
    return std::to_string(static_cast<int>(state));
}

std::string ToString(const UpdateBattleObjectStruct& r) {
    return "Id: " + std::to_string(r.Id) + ", Type: " + EnumName(r.Type) + ", state: " + EnumName(r.state) +
           ", actorId: " + std::to_string(r.actorId);
}

} // namespace zq
