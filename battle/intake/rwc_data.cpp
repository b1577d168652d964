/*
 * Turns the core's byte stream into typed records and hands each to its handler. The shared record
 * list is included twice, first to generate one reader per record and then to fill the table that
 * maps opcodes to readers. Drain walks a whole buffer and ReadOne takes a single record; both look
 * the opcode up before indexing the table. Scene records go to the replaceable handlers in
 * Commands(), object records straight to BattleDataMgr.
 */
#include "battle/intake/rwc_data.h"

#include "battle/objects/battle_data_mgr.h"
#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/battlecore/battle_record_table.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace zq {

// Opcodes and fields are copied byte for byte with no swapping, so a big-endian host would read
// wrong values.
static_assert(std::endian::native == std::endian::little, "the command stream is little-endian, as the host");

namespace {

struct CommandsHolder : ZqSingleton<CommandsHolder> {
    BattleSceneCommands commands;
};

// The test matters because calling an empty std::function throws; a command nobody handles is
// simply dropped.
template <class R>
void dispatchScene(const std::function<void(const R&)>& handler, const R& r) {
    if (handler) handler(r);
}

using namespace battle_records;

void dispatchObject(const BTSetEngObjGlobalPosition& r) {
    BattleDataMgr::BTSetEngObjGlobalPosition(r.Id, r.type, {r.x, r.y, r.z});
}
void dispatchObject(const BTSetEngObjLocalPosition& r) {
    BattleDataMgr::BTSetEngObjLocalPosition(r.Id, r.type, {r.x, r.y, r.z});
}
void dispatchObject(const BTSetEngObjGlobalRotEuler& r) {
    BattleDataMgr::BTSetEngObjGlobalRotEuler(r.Id, r.type, {r.x, r.y, r.z});
}
void dispatchObject(const BTSetEngObjLocalRotEuler& r) {
    BattleDataMgr::BTSetEngObjLocalRotEuler(r.Id, r.type, {r.x, r.y, r.z});
}
void dispatchObject(const BTSetEngObjLocalScale& r) {
    BattleDataMgr::BTSetEngObjLocalScale(r.Id, r.type, {r.x, r.y, r.z});
}
void dispatchObject(const BTCreateNewEngObjById& r) {
    BattleDataMgr::BTCreateNewEngObjById(r.Id, r.type, r.pNodeId, r.pNodeType, {r.posX, r.posY, r.posZ},
                                         {r.rotX, r.rotY, r.rotZ});
}
void dispatchObject(const BTAttachEngObjWPath& r) {
    BattleDataMgr::BTAttachEngObjWPath(r.Id, r.nodePathId, r.relId, r.nodeType);
}
void dispatchObject(const BTSetEngObjectParent& r) {
    BattleDataMgr::BTSetEngObjectParent(r.Id, r.type, r.relId, r.nodeType);
}
// The one conversion a reader makes: exactly 1 destroys, anything else forgets.
void dispatchObject(const BTDestroyEngObj& r) { BattleDataMgr::BTDestroyEngObj(r.Id, r.type, r.flag == 1); }

// Copies through memcpy because the position need not be aligned for T, and moves the caller's
// position along. It checks no bounds; the caller must know that the bytes are there.
template <class T>
void field(const std::uint8_t*& pos, T& out) {
    static_assert(sizeof(T) == 4);
    std::memcpy(&out, pos, 4);
    pos += 4;
}

} // namespace

BattleSceneCommands& RWCData::Commands() { return CommandsHolder::Instance().commands; }

// Within a reader, FIELDS expands to these calls in stream order, so the order in the record list
// decides which bytes land in which field.
#define ZQ_I32(n) field(pos, r.n);
#define ZQ_U32(n) field(pos, r.n);
#define ZQ_F32(n) field(pos, r.n);
// The whole record is read before its handler runs, so the position already stands at the next
// opcode if the handler throws. The void cast covers records without fields, which never use the
// position.
#define ZQ_BATTLE_SCENE_RECORD(op, Name, FIELDS)                                                             \
    void RWCData::RW##Name(const std::uint8_t*& pos) {                                                       \
        (void)pos;                                                                                           \
        battle_records::Name r;                                                                              \
        FIELDS                                                                                               \
        dispatchScene(Commands().Name, r);                                                                   \
    }
// The record's type picks the dispatchObject overload, so a new object record without an overload
// fails to compile.
#define ZQ_BATTLE_OBJECT_RECORD(op, Name, FIELDS)                                                            \
    void RWCData::RW##Name(const std::uint8_t*& pos) {                                                       \
        battle_records::Name r;                                                                              \
        FIELDS                                                                                               \
        dispatchObject(r);                                                                                   \
    }
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_SCENE_RECORD
#undef ZQ_BATTLE_OBJECT_RECORD
#undef ZQ_I32
#undef ZQ_U32
#undef ZQ_F32

// Slots start out null and only listed opcodes get a reader, so callers must not call through an
// index that has no record.
const std::array<RWCData::RWCDataFunction, RWCData::kSlots> RWCData::rwCDataFuncs = [] {
    std::array<RWCDataFunction, kSlots> slots{};
#define ZQ_BATTLE_RECORD(op, Name, FIELDS) slots[op] = &RWCData::RW##Name;
#include "platform/battlecore/battle_records.inc"
#undef ZQ_BATTLE_RECORD
    return slots;
}();

void RWCData::Drain(const std::uint8_t* start, std::int32_t length) {
    if (!start || length <= 0) return;
    const std::uint8_t* pos = start;
    const std::uint8_t* const end = start + length;
    while (pos < end) {
        // Reached when stray bytes trail the last record or when skipping unknown opcodes four
        // bytes at a time runs up to the end.
        if (end - pos < battlecore::kOpcodeBytes) {
            char line[96];
            std::snprintf(line, sizeof line, "battle buffer: opcode cut short (%td of %d bytes)", end - pos,
                          battlecore::kOpcodeBytes);
            EngineLog::instance().warning(line);
            return;
        }
        std::int32_t opcode;
        std::memcpy(&opcode, pos, 4);
        pos += 4;
        // This lookup guards the table: the opcode comes raw from the stream and may be negative
        // or beyond the last slot.
        const battlecore::RecordInfo* info = battlecore::recordByOpcode(opcode);
        // An empty or unknown slot: the next 4 bytes are taken as the next opcode.
        if (!info) continue;
        // The readers trust this check. A record of five fields needs 20 bytes after its opcode;
        // with 12 left, the drain warns and gives up the rest of the buffer, since no further
        // opcode can be located.
        if (end - pos < info->size()) {
            char line[96];
            std::snprintf(line, sizeof line, "battle buffer: opcode %d cut short (%td of %d bytes)", opcode,
                          end - pos, info->size());
            EngineLog::instance().warning(line);
            return;
        }
        try {
            // Advances pos past the record's fields by reference, which is what moves the loop on.
            rwCDataFuncs[static_cast<std::size_t>(opcode)](pos);
        } catch (...) {
            // A failing record costs that record only; the reader has moved on.
        }
    }
}

// No length comes with the record, so the caller must pass a complete one: only null and unknown
// opcodes are turned away, both silently.
void RWCData::ReadOne(const std::uint8_t* record) {
    if (!record) return;
    std::int32_t opcode;
    std::memcpy(&opcode, record, 4);
    if (!battlecore::recordByOpcode(opcode)) return;
    const std::uint8_t* pos = record + 4;
    // An exception from a handler ends here, and the record counts as consumed.
    try {
        rwCDataFuncs[static_cast<std::size_t>(opcode)](pos);
    } catch (...) {
    }
}

} // namespace zq
