#pragma once
// The native battle core's seven entry points, as the client looks them up by
// name in "libBattleCore.so" (C linkage, the platform's C calling
// convention). The stand-in module defines them; the client only binds them.
#include <cstdint>

struct lua_State;

extern "C" {

// Called with one whole record (its opcode first).
typedef void (*BattleRecordCallback)(const unsigned char* record);

// Registers the core's functions on a new Lua state; 0 when it did.
typedef std::int32_t (*BattleInitFunc)(lua_State* L);
// Registers the callback through which the core delivers single records at once.
typedef std::int32_t (*BattleFlushImmeFunc)(BattleRecordCallback callback);
// Hands over every pending record: the start, with the length in bytes in
// *length. The bytes stay unchanged until the next call.
typedef const unsigned char* (*BattlePopBufferFunc)(std::int32_t* length);
// Declared by the core, never called by the client.
typedef std::int32_t (*BattleFlushCsImmeFunc)(const unsigned char* buffer);
typedef const unsigned char* (*BattlePopImmeFunc)();
typedef std::int32_t (*BattleFlushLogFunc)(BattleRecordCallback callback);
typedef float (*BattleTimeFunc)();
}

namespace zq {

// The seven, as a table of function pointers (empty until bound).
struct BattleCoreEntryPoints {
    BattleInitFunc initFunc = nullptr;
    BattleFlushImmeFunc CFlushCImmePackBuffer = nullptr;
    BattlePopBufferFunc PopCPackBufferMac = nullptr;
    BattleFlushCsImmeFunc CFlushCsImmePackBuffer = nullptr;
    BattlePopImmeFunc PopCImmePackBuffer = nullptr;
    BattleFlushLogFunc CFlushCImmeLog = nullptr;
    BattleTimeFunc getCXUSecTime = nullptr;
};

} // namespace zq
