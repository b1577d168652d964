#pragma once
#include "platform/battlecore/battle_core_entry_points.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace zq {

// The client's side of the battle core: hands it each new Lua state,
// registers the record callback once per process and drains the frame's
// command buffer through RWCData. The core is "libBattleCore.so", looked
// for in the modules folder (--modules; by default <executable folder>/../
// modules) and then on the system path. Without it (or an entry point) one
// error line names what was tried, and the client runs without battles.
// Main thread only; held for the process (reset by resetSingletons()).
class BattlePInvoke {
public:
    static constexpr const char* DLLName = "BattleCore";
    static constexpr const char* LibraryFile = "libBattleCore.so";

    // The folder looked in first; empty for the default.
    static void SetModulesFolder(std::string folder);
    // The files tried, in order: the modules folder's, then the bare name
    // the system resolves.
    static std::vector<std::string> LibraryCandidates();
    // Replaces the table; empty slots are bound from the library when first called.
    static void SetEntryPoints(const BattleCoreEntryPoints& entryPoints);

    // The core registers its functions on a new state; -1 without a core.
    static int initFunc(lua_State* L);
    // Registers FlushCImmePackBuffer with the core, the first time only.
    static void Init();
    static bool Inited();
    // Drains the frame's buffer (RWCData::Drain).
    static void FlushCPackBuffer();
    // The record callback: one record read at once. Off the main thread it
    // is dropped with an error line; nothing it does unwinds into the core.
    static void FlushCImmePackBuffer(const std::uint8_t* record) noexcept;
    // A development timing probe: pops the buffer (taking it from the frame's
    // drain), reads through it a million times and logs the milliseconds.
    static void TestCppPackBuffer();
};

} // namespace zq

// FlushCImmePackBuffer as a plain C function, the form the core calls.
extern "C" void zq_battle_record_callback(const unsigned char* record);
