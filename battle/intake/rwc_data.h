#pragma once
#include "battle/intake/battle_scene_commands.h"

#include <array>
#include <cstdint>

namespace zq {

// The opcode table of the battle command stream: one reader per opcode,
// which copies its record's fields at their fixed offsets, moves the read
// position past the record and only then calls its handler.
class RWCData {
public:
    using RWCDataFunction = void (*)(const std::uint8_t*& pos);
    static constexpr int kSlots = 50;

    // Slots 0 to 16 and 20 to 28 hold readers; the others are empty.
    static const std::array<RWCDataFunction, kSlots> rwCDataFuncs;

    // The scene's handlers, which the battle scene fills. Reset by resetSingletons().
    static BattleSceneCommands& Commands();

    // Reads a buffer of whole records laid end to end. An empty or unknown
    // opcode costs its own 4 bytes, silently; a handler's failure costs its
    // record, silently; a record cut short by the end is not read, and the
    // walk stops there with one warning.
    static void Drain(const std::uint8_t* start, std::int32_t length);
    // Reads the one record at record (its opcode first); an empty or unknown
    // opcode and a handler's failure are dropped silently.
    static void ReadOne(const std::uint8_t* record);

#define ZQ_BATTLE_RECORD(op, Name, FIELDS) static void RW##Name(const std::uint8_t*& pos);
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_RECORD
};

} // namespace zq
