#pragma once
// The record layout of battle_records.inc as a table to look records up at
// run time: by opcode (the readers' bounds, the drain's cut-record check) and
// by name (the scripts' Emit, the replay text). Header-only, so that the
// core's stand-in module and the client share it without a link.
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace zq::battlecore {

enum class FieldKind : std::uint8_t { Int32, UInt32, Float32 };

struct FieldInfo {
    FieldKind kind;
    const char* name;
};

struct RecordInfo {
    int opcode;
    const char* name;
    const FieldInfo* fields;
    int fieldCount;
    // Bytes after the opcode.
    constexpr int size() const { return fieldCount * 4; }
};

// Opcodes index a table of this many slots; the stream's opcode is 4 bytes.
inline constexpr int kOpcodeSlots = 50;
inline constexpr int kOpcodeBytes = 4;

constexpr const char* fieldKindName(FieldKind k) {
    switch (k) {
    case FieldKind::Int32:
        return "int32";
    case FieldKind::UInt32:
        return "uint32";
    case FieldKind::Float32:
        return "float32";
    }
    return "?";
}

namespace detail {
// Each list ends with an unnamed entry, so that a record without fields
// still has an array.
#define ZQ_I32(n) FieldInfo{FieldKind::Int32, #n},
#define ZQ_U32(n) FieldInfo{FieldKind::UInt32, #n},
#define ZQ_F32(n) FieldInfo{FieldKind::Float32, #n},
#define ZQ_BATTLE_RECORD(op, Name, FIELDS)                                                                   \
    inline constexpr FieldInfo Name##Fields[] = {FIELDS FieldInfo{FieldKind::Int32, nullptr}};
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_RECORD
#undef ZQ_I32
#undef ZQ_U32
#undef ZQ_F32
} // namespace detail

inline constexpr RecordInfo kRecords[] = {
#define ZQ_BATTLE_RECORD(op, Name, FIELDS)                                                                   \
    RecordInfo{op, #Name, detail::Name##Fields, static_cast<int>(std::size(detail::Name##Fields)) - 1},
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_RECORD
};

namespace detail {
constexpr std::array<const RecordInfo*, kOpcodeSlots> recordSlots() {
    std::array<const RecordInfo*, kOpcodeSlots> slots{};
    for (const RecordInfo& r : kRecords) slots[static_cast<std::size_t>(r.opcode)] = &r;
    return slots;
}
inline constexpr std::array<const RecordInfo*, kOpcodeSlots> kSlots = recordSlots();
} // namespace detail

// The record of an opcode, or null for an empty slot or one outside 0..49.
constexpr const RecordInfo* recordByOpcode(std::int64_t opcode) {
    if (opcode < 0 || opcode >= kOpcodeSlots) return nullptr;
    return detail::kSlots[static_cast<std::size_t>(opcode)];
}

// The record of that name (exact spelling, letter case counts), or null.
constexpr const RecordInfo* recordByName(std::string_view name) {
    for (const RecordInfo& r : kRecords)
        if (name == r.name) return &r;
    return nullptr;
}

} // namespace zq::battlecore
