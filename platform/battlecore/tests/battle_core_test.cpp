/*
 * Drives the battle core through its C entry points and the Lua table BattleCore, then compares
 * the popped bytes with records built by hand. One loaded module serves all tests, so the fixture
 * hands it a new Lua state each time, which also drops pending records and a running replay. A pop
 * both takes the pending bytes and moves a replay or recording on by one frame, so the number and
 * order of pops matter in the replay tests. Refusals are checked by their message text.
 */
#include "platform/battlecore/battle_record_table.h"
#include "platform/battlecore/testing/battle_core_module.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

using test_support::BattleCoreModule;
using test_support::record;
using Bytes = std::vector<unsigned char>;

// Loaded on first use and kept for the whole run, so whatever a test leaves in the module is still
// there for the next one unless initFunc resets it.
BattleCoreModule& core() {
    static BattleCoreModule m(ZQ_BATTLECORE_MODULE);
    return m;
}

// The records the immediate callback was given, whole.
Bytes* g_immediate = nullptr;
// The callback gets a bare pointer with no length and no context argument. The length comes from
// looking up the opcode, and the destination from the global. An opcode missing from the table
// copies its 4 bytes alone.
extern "C" void recordImmediate(const unsigned char* r) {
    if (!g_immediate) return;
    std::int32_t op;
    std::memcpy(&op, r, 4);
    const auto* info = battlecore::recordByOpcode(op);
    g_immediate->insert(g_immediate->end(), r, r + 4 + (info ? info->size() : 0));
}

class BattleCoreTest : public ::testing::Test {
protected:
    // initFunc must run before a chunk can use BattleCore. The ASSERT ends the test here if it
    // fails, so the body does not run without the table.
    void SetUp() override {
        state = std::make_unique<lua::LuaState>();
        ASSERT_EQ(core().initFunc(state->L()), 0);
    }
    // Returns the first result only, so the chunk must return a value; [0] is read without a
    // check.
    std::string text(const std::string& chunk) { return state->doString(chunk)[0].toString(); }
    // The Lua error a chunk raises, or "" when it runs.
    std::string errorOf(const std::string& chunk) {
        try {
            state->doString(chunk);
        } catch (const lua::LuaError& e) {
            // Only LuaError is turned into text. Another exception type escapes and fails the
            // test.
            return e.what();
        }
        return "";
    }
    std::unique_ptr<lua::LuaState> state;
};

// Walks every object loaded in the process and counts those with "luajit" in their path. The
// lambda captures nothing, as it must convert to a C callback, so the counter travels through the
// void pointer; returning 0 keeps the walk going.
int loadedLuaJits() {
    int n = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* count) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "luajit")) ++*static_cast<int*>(count);
            return 0;
        },
        &n);
    return n;
}

TEST(BattleCoreModuleTest, LoadsByNameExportsItsEntryPointsAndSharesTheClientsLuaJit) {
    BattleCoreModule& m = core();
    for (const char* name :
         {"initFunc", "CFlushCImmePackBuffer", "PopCPackBufferMac", "CFlushCsImmePackBuffer",
          "PopCImmePackBuffer", "CFlushCImmeLog", "getCXUSecTime"})
        EXPECT_NE(m.symbol(name), nullptr) << name;
    // Its own code stays hidden.
    EXPECT_EQ(m.symbol("_ZN2zq10battlecore10BattleCore8instanceEv"), nullptr);
    // The program creates the lua_State and the module works on it, so both must run the same
    // library's code. A second copy loaded under another path would raise the count to 2.
    EXPECT_EQ(loadedLuaJits(), 1) << "the module and this program use one LuaJIT";

    // What it links: LuaJIT's shared library and the C and C++ runtimes only.
    std::string needed;
    // readelf prints one (NEEDED) line for each library the module links directly; only those
    // lines are kept. The command is joined from string literals, so the macro must be one too.
    if (FILE* p = popen("readelf -d " ZQ_BATTLECORE_MODULE " 2>&1", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p))
            if (std::strstr(line, "(NEEDED)")) needed += line;
        pclose(p);
    }
    // Stops here on an empty list: without it the checks for unwanted libraries below would pass
    // having looked at nothing.
    ASSERT_FALSE(needed.empty()) << "readelf (binutils) is needed to read the module's links";
    EXPECT_NE(needed.find("libluajit-5.1.so"), std::string::npos) << needed;
    // "liblua5.1.so" does not match LuaJIT's "libluajit-5.1.so", so the plain Lua library can be
    // ruled out while LuaJIT is required.
    for (const char* lib : {"libzq", "liblua5.1.so", "libboost"})
        EXPECT_EQ(needed.find(lib), std::string::npos) << needed;

    // The four the client never calls do nothing.
    EXPECT_EQ(m.CFlushCsImmePackBuffer(nullptr), 0);
    EXPECT_EQ(m.PopCImmePackBuffer(), nullptr);
    EXPECT_EQ(m.CFlushCImmeLog(nullptr), 0);
    EXPECT_EQ(m.getCXUSecTime(), 0.0f);
    // A null state is refused with -1, where the fixture expects 0 for a real one.
    EXPECT_EQ(m.initFunc(nullptr), -1);
}

TEST_F(BattleCoreTest, EmitWritesRecordsInCallOrderByNameOrOpcode) {
    state->doString("BattleCore.Emit('StartBattle')\n"
                    "BattleCore.Emit('CreateChar', 1, 101, 0, 0.5, -3.5, 0, 90, 1, 10001)\n"
                    "BattleCore.Emit(6, 101, 3.9)\n"
                    "BattleCore.Emit('BTSetEngObjGlobalPosition', 4294967295, -2.7, 1, 2, 3)");
    // The wanted bytes follow the order of the calls. StartBattle has no fields, so it is just the
    // 4 bytes of opcode 0.
    Bytes want = record(0);
    test_support::appendRecord(want, 2, {1, 101, 0, 0.5f, -3.5f, 0.0f, 90.0f, 1, 10001});
    test_support::appendRecord(want, 6, {101, 3}); // truncated toward zero
    // The literals' types must match the field kinds: 4294967295u is the largest uint32 and would
    // not fit an int32. The script's -2.7 becomes -2, truncated toward zero and not rounded down
    // to -3.
    test_support::appendRecord(want, 20, {4294967295u, -2, 1.0f, 2.0f, 3.0f});
    EXPECT_EQ(core().pop(), want);
    EXPECT_TRUE(core().pop().empty()) << "a pop hands over what was pending only";
}

TEST_F(BattleCoreTest, EmitChecksTheRecordTheCountAndEveryField) {
    struct Case {
        std::string call, error;
    };
    // An empty error marks a call that must succeed. The NaN case leaves out the value's text,
    // because the sign printed for 0/0 depends on the machine. The string '2' is refused although
    // Lua could convert it to a number.
    for (const Case& c : std::vector<Case>{
             {"BattleCore.Emit('CreateHero')", "BattleCore.Emit: no record is named \"CreateHero\""},
             {"BattleCore.Emit(17)", "BattleCore.Emit: no record has opcode 17"},
             {"BattleCore.Emit(2.5)", "BattleCore.Emit: no record has opcode 2.5"},
             {"BattleCore.Emit({})",
              "BattleCore.Emit: the record is named by its name or opcode, not a table"},
             {"BattleCore.EmitNow()", "BattleCore.EmitNow: needs the record's name or opcode"},
             {"BattleCore.Emit('CreateChar', 1, 2)",
              "BattleCore.Emit: CreateChar (opcode 2) takes 9 fields, got 2"},
             {"BattleCore.Emit('StartBattle', 1)",
              "BattleCore.Emit: StartBattle (opcode 0) takes 0 fields, got 1"},
             {"BattleCore.Emit('ResetChar', 1, '2')",
              "BattleCore.Emit: ResetChar (opcode 6) field 2 stateType (int32): a string, not a number"},
             {"BattleCore.Emit('ResetChar', 2147483648, 0)",
              "BattleCore.Emit: ResetChar (opcode 6) field 1 id (int32): 2147483648 is out of the int32 "
              "range"},
             {"BattleCore.Emit('ResetChar', -2147483648.5, 0)", ""},
             {"BattleCore.Emit('ResetChar', 0/0, 0)",
              "BattleCore.Emit: ResetChar (opcode 6) field 1 id (int32): "},
             {"BattleCore.Emit('ResetChar', 1, math.huge)",
              "BattleCore.Emit: ResetChar (opcode 6) field 2 stateType (int32): inf is not a finite number"},
             {"BattleCore.Emit('BTDestroyEngObj', -1, 0, 1)",
              "BattleCore.Emit: BTDestroyEngObj (opcode 28) field 1 Id (uint32): -1 is out of the uint32 "
              "range"},
             {"BattleCore.Emit('UpdateSpeed', 1, 1, 1e39)",
              "BattleCore.Emit: UpdateSpeed (opcode 5) field 3 speed (float32): 9.9999999999999994e+38 is "
              "out of "
              "the float32 range"},
             {"BattleCore.Emit('UpdateSpeed', 1, 1, 0/0)", ""},
             {"BattleCore.Emit('UpdateSpeed', 1, 1, -math.huge)", ""},
         }) {
        // The wanted text is searched for inside the message, so whatever Lua puts around it does
        // not matter.
        const std::string err = errorOf(c.call);
        if (c.error.empty()) EXPECT_EQ(err, "") << c.call;
        else EXPECT_NE(err.find(c.error), std::string::npos) << c.call << "\n  got: " << err;
    }
    // A refused record leaves nothing behind; the accepted ones are whole.
    Bytes want = record(6, {-2147483647 - 1, 0});
    const Bytes got = core().pop();
    // Three calls are accepted: a ResetChar of 12 bytes and two UpdateSpeed records of 16 each, 44
    // in all. The ASSERT guards the std::equal below, which reads as many bytes from got as want
    // holds.
    ASSERT_EQ(got.size(), want.size() + 2 * 16u);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin()));
}

// Inside a coroutine the C functions receive the coroutine's own lua_State, not the one given to
// initFunc. The first co() runs up to the yield and the second finishes the body, so records are
// written on both sides of a yield.
TEST_F(BattleCoreTest, ScriptsReachTheFaceFromInsideACoroutine) {
    state->doString("local co = coroutine.wrap(function()\n"
                    "  BattleCore.Emit('ResetChar', 7, 1)\n"
                    "  coroutine.yield()\n"
                    "  BattleCore.EmitBytes('\\1\\2')\n"
                    "  local f, playing = BattleCore.Frame()\n"
                    "  local ok = pcall(BattleCore.Emit, 'ResetChar', 1)\n"
                    "  result = tostring(f) .. ' ' .. tostring(playing) .. ' ' .. tostring(ok)\n"
                    "end)\n"
                    "co() co()");
    EXPECT_EQ(text("return result"), "0 false false");
    // Twelve bytes of ResetChar, then the two from EmitBytes exactly as given. The call refused
    // under pcall adds nothing.
    Bytes want = record(6, {7, 1});
    want.push_back(1);
    want.push_back(2);
    EXPECT_EQ(core().pop(), want);
}

// Scripts may emit while the client is still reading, so the popped bytes must not share storage
// with the records being collected.
TEST_F(BattleCoreTest, APoppedBufferStaysUnchangedUntilTheNextPop) {
    state->doString("BattleCore.Emit('ResetChar', 1, 1)");
    std::int32_t length = 0;
    // Calls the entry point directly, since the pop() helper returns a copy and would hide a
    // change in the module's own buffer.
    const unsigned char* handed = core().PopCPackBufferMac(&length);
    const Bytes first(handed, handed + length);
    // What a handler's script writes while the client reads the buffer.
    for (int i = 0; i < 200; ++i) state->doString("BattleCore.Emit('CreateChar', 1, 2, 3, 4, 5, 6, 7, 1, 9)");
    // The same pointer is read again after 200 records of 40 bytes each, 8000 bytes, enough to
    // overwrite or move a buffer that was shared. The next pop then returns all of them.
    EXPECT_EQ(Bytes(handed, handed + length), first);
    EXPECT_EQ(core().pop().size(), 200u * 40u) << "the records written meanwhile are the next frame's";
}

TEST_F(BattleCoreTest, EmitNowGoesThroughTheImmediateCallbackOnly) {
    Bytes got;
    // The target is a local, so the global is cleared again right after the call; recordImmediate
    // ignores calls while it is null.
    g_immediate = &got;
    core().CFlushCImmePackBuffer(&recordImmediate);
    state->doString("BattleCore.EmitNow('CreateDamageText', 101, -250, 1)");
    g_immediate = nullptr;
    EXPECT_EQ(got, record(12, {101, -250, 1}));
    // An immediate record must not also wait in the pending buffer, or the client would receive it
    // twice.
    EXPECT_TRUE(core().pop().empty());
    EXPECT_NE(errorOf("BattleCore.EmitNow('ResetChar', 1)")
                  .find("BattleCore.EmitNow: ResetChar (opcode 6) takes 2"),
              std::string::npos);
    // Null removes the callback, and EmitNow then raises an error instead of dropping the record.
    // The module outlives this test, so the callback should not stay registered.
    core().CFlushCImmePackBuffer(nullptr);
    EXPECT_NE(errorOf("BattleCore.EmitNow('ResetChar', 1, 1)")
                  .find("BattleCore.EmitNow: the client registered no record callback"),
              std::string::npos);
}

TEST_F(BattleCoreTest, AReplaysFrameKGoesIntoPopKPlusOneAfterTheScriptsRecords) {
    // Four records over frames 0 to 2, hence "4 3": the comment and the blank line do not count,
    // and frame 1 counts although it is empty. The raw hex spells opcode 6 with the fields 2 and
    // 0, and the last line names ResetChar by its opcode.
    state->doString("records, frames = BattleCore.LoadReplay([[zq-battle-replay 1\n"
                    "# the opening\n"
                    "0 StartBattle\n"
                    "0 ResetChar 1 1\n"
                    "\n"
                    "2 raw 060000000200000000000000\r\n"
                    "2 6 3 3]])");
    EXPECT_EQ(text("return records .. ' ' .. frames"), "4 3");
    EXPECT_TRUE(core().pop().empty()) << "loading plays nothing";
    state->doString("BattleCore.Play() BattleCore.Emit('ResetChar', 9, 9)");
    // Play was called before Emit, yet the script's record comes first: the replay's frame is
    // added at the pop, behind what is already pending.
    Bytes first = record(6, {9, 9});
    test_support::appendRecord(first, 0);
    test_support::appendRecord(first, 6, {1, 1});
    EXPECT_EQ(core().pop(), first);
    EXPECT_EQ(text("local f, p = BattleCore.Frame() return f .. ' ' .. tostring(p)"), "1 true");
    // A frame without records still takes one pop, which keeps frame 2 for the third.
    EXPECT_TRUE(core().pop().empty()) << "frame 1 holds nothing";
    Bytes third = record(6, {2, 0});
    test_support::appendRecord(third, 6, {3, 3});
    EXPECT_EQ(core().pop(), third);
    // The counter has passed the last frame, 2, and playing is already false straight after the
    // pop that delivered it.
    EXPECT_EQ(text("local f, p = BattleCore.Frame() return f .. ' ' .. tostring(p)"), "3 false");
    EXPECT_TRUE(core().pop().empty()) << "the replay has ended";

    // Stop comes before any pop, so not even frame 0 of the restarted replay is delivered.
    state->doString("BattleCore.Play() BattleCore.Stop()");
    EXPECT_TRUE(core().pop().empty()) << "a stopped replay adds nothing";
    // A replay of no records plays nothing and is over at once.
    state->doString("BattleCore.LoadReplay('zq-battle-replay 1') BattleCore.Play()");
    EXPECT_EQ(text("local f, p = BattleCore.Frame() return f .. ' ' .. tostring(p)"), "0 false");
    EXPECT_TRUE(core().pop().empty());
}

TEST_F(BattleCoreTest, AReplayWithAFaultNamesTheLineAndLoadsNothing) {
    // A good replay goes in first, so the end of the test can show that the failed loads did not
    // replace it.
    state->doString("BattleCore.LoadReplay('zq-battle-replay 1\\n0 ResetChar 5 5')");
    struct Case {
        std::string text, error;
    };
    for (const Case& c : std::vector<Case>{
             {"", "replay line 1: the first line must be \"zq-battle-replay 1\""},
             {"zq-battle-replay 2\n", "replay line 1: the first line must be"},
             {"zq-battle-replay 1\nx StartBattle", "replay line 2: \"x\" is not a frame number"},
             {"zq-battle-replay 1\n-1 StartBattle", "replay line 2: \"-1\" is not a frame number"},
             {"zq-battle-replay 1\n3 StartBattle\n2 StartBattle",
              "replay line 3: frame 2 comes after frame 3"},
             {"zq-battle-replay 1\n0", "replay line 2: a frame without a record"},
             {"zq-battle-replay 1\n0 Fly", "replay line 2: no record is named \"Fly\""},
             {"zq-battle-replay 1\n0 17", "replay line 2: no record is named \"17\""},
             {"zq-battle-replay 1\n0 ResetChar 1",
              "replay line 2: ResetChar (opcode 6) takes 2 fields, got 1"},
             {"zq-battle-replay 1\n0 ResetChar 1 1.5",
              "replay line 2: ResetChar (opcode 6) field 2 stateType: \"1.5\" is not a int32"},
             {"zq-battle-replay 1\n0 BTDestroyEngObj -1 0 1",
              "replay line 2: BTDestroyEngObj (opcode 28) field 1 Id: \"-1\" is not a uint32"},
             {"zq-battle-replay 1\n0 UpdateSpeed 1 1 fast",
              "replay line 2: UpdateSpeed (opcode 5) field 3 speed: \"fast\" is not a float32"},
             {"zq-battle-replay 1\n0 raw 123", "replay line 2: the hex text has an odd number of digits"},
             {"zq-battle-replay 1\n0 raw zz", "replay line 2: \"zz\" is not a hex byte"},
             {"zq-battle-replay 1\n0 raw", "replay line 2: raw takes one hex text"},
         }) {
        lua_State* L = state->L();
        // Passed through a global and not pasted into the chunk, so the quotes and line breaks of
        // a case need no escaping.
        lua_pushlstring(L, c.text.data(), c.text.size());
        lua_setglobal(L, "replayText");
        const std::string err = errorOf("BattleCore.LoadReplay(replayText)");
        EXPECT_NE(err.find("BattleCore.LoadReplay: " + c.error), std::string::npos)
            << c.text << "\n  got: " << err;
    }
    // The replay loaded before still plays.
    state->doString("BattleCore.Play()");
    EXPECT_EQ(core().pop(), record(6, {5, 5}));
}

TEST_F(BattleCoreTest, AReplayIsCappedInSizeAndRecords) {
    lua_State* L = state->L();
    std::string many = "zq-battle-replay 1\n";
    many.reserve(15u << 20);
    for (int i = 0; i <= 1000000; ++i) many += "0 StartBattle\n";
    // At 14 bytes a line the text is about 14 million bytes, below the size cap of 16777216, so it
    // is the record cap that refuses it.
    ASSERT_LT(many.size(), 16u << 20);
    lua_pushlstring(L, many.data(), many.size());
    lua_setglobal(L, "replayText");
    EXPECT_NE(errorOf("BattleCore.LoadReplay(replayText)")
                  .find("BattleCore.LoadReplay: replay line 1000002: more than 1000000 records"),
              std::string::npos);

    // The excess is a single comment line, which would otherwise be skipped, so only the size can
    // be the reason. The check runs before the text is split into lines, and its message therefore
    // names none.
    std::string big = "zq-battle-replay 1\n# " + std::string(16u << 20, 'x');
    lua_pushlstring(L, big.data(), big.size());
    lua_setglobal(L, "replayText");
    EXPECT_NE(errorOf("BattleCore.LoadReplay(replayText)")
                  .find("BattleCore.LoadReplay: replay: the text is " + std::to_string(big.size()) +
                        " bytes, more than 16777216"),
              std::string::npos);

    // Exactly a million records load.
    many.resize(many.size() - std::string("0 StartBattle\n").size());
    lua_pushlstring(L, many.data(), many.size());
    lua_setglobal(L, "replayText");
    EXPECT_EQ(text("local r = BattleCore.LoadReplay(replayText) return r"), "1000000");
    // Clears the global so that the state no longer holds on to the large text.
    lua_pushnil(L);
    lua_setglobal(L, "replayText");
}

TEST_F(BattleCoreTest, ARecordedBattleReplaysByteForByte) {
    // Odd values on purpose: negative NaN (0/0 on this machine), infinities,
    // the smallest subnormal, the widest unsigned id, raw bytes cut short.
    state->doString("BattleCore.StartRecording()\n"
                    "BattleCore.Emit('StartBattle')\n"
                    "BattleCore.Emit('CreateChar', 1, 101, 0, 0.1, -3.5, 0/0, 1/0, 1, 10001)");
    std::vector<Bytes> frames;
    // The first pop closes frame 0 and the second, with nothing emitted between them, closes an
    // empty frame 1. The records below therefore belong to frame 2.
    frames.push_back(core().pop());
    frames.push_back(core().pop());
    state->doString(
        "BattleCore.Emit('UpdateSpeed', 101, 1, 1.401298464324817e-45)\n"
        "BattleCore.Emit('BTCreateNewEngObjById', 4294967295, 2, 0, 0, -1/0, 2, 3, 1e-7, 359.9, 0)\n"
        "BattleCore.EmitBytes('\\2\\0\\0\\0\\1')");
    frames.push_back(core().pop());
    // A NaN with a payload only raw bytes can carry.
    Bytes odd = record(5, {1, 1, 0.0f});
    const std::uint32_t payload = 0x7fc00123u;
    // Offset 12 is the third field: 4 bytes of opcode and two fields of 4 come before it. In
    // little-endian order the payload reads 23 01 c0 7f, the end of the raw line expected below.
    std::memcpy(odd.data() + 12, &payload, 4);
    lua_State* L = state->L();
    // Pushed with its length, because the record contains zero bytes that would end a C string
    // early.
    lua_pushlstring(L, reinterpret_cast<const char*>(odd.data()), odd.size());
    lua_setglobal(L, "odd");
    state->doString("BattleCore.EmitBytes(odd)");
    frames.push_back(core().pop());
    const std::string replay = text("return BattleCore.StopRecording()");
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // prefix ends before the NaN, whose sign may differ by machine.
    EXPECT_EQ(replay.rfind("zq-battle-replay 1\n0 StartBattle\n0 CreateChar 1 101 0 0.1 -3.5 ", 0), 0u)
        << replay;
    // Starting at "nan" also accepts "-nan". Frame 2 follows frame 0 directly, since the empty
    // frame 1 writes no line, and the smallest subnormal comes back as its shortest text, 1e-45.
    EXPECT_NE(replay.find("nan inf 1 10001\n2 UpdateSpeed 101 1 1e-45\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n2 raw 0200000001\n3 raw 0500000001000000010000002301c07f\n"), std::string::npos)
        << "bytes that are not one plain record travel raw:\n"
        << replay;
    EXPECT_EQ(text("return tostring(BattleCore.StopRecording())"), "nil") << "no recording runs";

    lua_pushlstring(L, replay.data(), replay.size());
    lua_setglobal(L, "replayText");
    state->doString("BattleCore.LoadReplay(replayText) BattleCore.Play()");
    // One pop for each recorded frame, the empty one included, so this checks the timing of the
    // records as well as their bytes.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(core().pop(), frames[i]) << "frame " << i;
}

TEST_F(BattleCoreTest, ANewStateStopsTheReplayAndEmptiesTheBuffer) {
    // Leaves a replay with a frame still to come and a recording running; the Emit further down
    // adds a pending record. The new state has to clear all three.
    state->doString("BattleCore.LoadReplay('zq-battle-replay 1\\n0 StartBattle\\n1 StartBattle')\n"
                    "BattleCore.Play() BattleCore.StartRecording() BattleCore.Emit('ResetChar', 1, 1)");
    Bytes first = record(6, {1, 1});
    test_support::appendRecord(first, 0);
    EXPECT_EQ(core().pop(), first);
    state->doString("BattleCore.Emit('ResetChar', 2, 2)");
    // The old state stays alive beside the new one, which lets the end of the test use both.
    auto next = std::make_unique<lua::LuaState>();
    ASSERT_EQ(core().initFunc(next->L()), 0);
    EXPECT_TRUE(core().pop().empty()) << "nothing of the old state's battle is left";
    // select(2, ...) picks the playing flag from Frame's two results. StopRecording gives nil when
    // no recording runs, so ok is true only if both have ended.
    next->doString("ok = (BattleCore.StopRecording() == nil) and not select(2, BattleCore.Frame())");
    EXPECT_EQ(next->doString("return ok")[0].toString(), "true");
    // The old state's table still works on its own state.
    state->doString("BattleCore.Emit('ResetChar', 3, 3)");
    // The record arrives through the same pop: the pending buffer belongs to the module and not to
    // one Lua state.
    EXPECT_EQ(core().pop(), record(6, {3, 3}));
}

} // namespace
} // namespace zq
