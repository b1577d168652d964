/*
 * Feeds hand-built byte buffers through the real drain and checks what reaches the handlers. A
 * fake core entry point hands out g_buffer, FlushCPackBuffer walks it, and the fixture's handlers
 * write a line per record into seen, which the tests compare with the expected list. Log capture
 * shows which losses are silent and which are reported. The later tests cover the object map's
 * commands, the timing probe and the callback through which the core delivers a single record at
 * once.
 */
#include "battle/intake/battle_p_invoke.h"
#include "battle/intake/rwc_data.h"
#include "battle/objects/eng_bt_obj_mgr.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/battlecore/testing/battle_core_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zq {
namespace {

using test_support::appendRecord;
using test_support::record;
using Bytes = std::vector<unsigned char>;

// The buffer a fake core hands out.
Bytes g_buffer;
// Lends out g_buffer without emptying it, so the vector must stay unchanged until the flush
// returns, and a second flush would read the same records again.
extern "C" const unsigned char* fakePop(std::int32_t* length) {
    *length = static_cast<std::int32_t>(g_buffer.size());
    return g_buffer.data();
}

class RWCDataTest : public ::testing::Test {
protected:
    // The reset comes first, since it would also drop the handlers set below it. A test that needs
    // another handler adds it to this set.
    void SetUp() override {
        resetSingletons();
        BattleCoreEntryPoints fake;
        fake.PopCPackBufferMac = &fakePop;
        BattlePInvoke::SetEntryPoints(fake);
        auto& c = RWCData::Commands();
        c.StartBattle = [this](const battle_records::StartBattle&) { seen.push_back("StartBattle"); };
        c.ResetChar = [this](const battle_records::ResetChar& r) {
            seen.push_back("ResetChar " + std::to_string(r.id) + " " + std::to_string(r.stateType));
        };
        c.CreateChar = [this](const battle_records::CreateChar& r) {
            char line[160];
            std::snprintf(line, sizeof line, "CreateChar %d %d %d %.2f %.2f %.2f %.1f %d %d", r.tempObjType,
                          r.id, r.respawn, r.posX, r.posZ, r.height, r.angleY, r.charCampType, r.cfgId);
            seen.push_back(line);
        };
    }
    void TearDown() override {
        g_buffer.clear();
        resetSingletons();
    }
    // Replaces the whole buffer, then flushes once; nothing is left over from an earlier call.
    void drain(Bytes bytes) {
        g_buffer = std::move(bytes);
        BattlePInvoke::FlushCPackBuffer();
    }
    Engine engine;
    LogCapture log;
    std::vector<std::string> seen;
};

// Compares the filled slots with the full list of opcodes, so a missing reader and a surplus one
// both fail.
TEST_F(RWCDataTest, TheTableHoldsAReaderForEachRecordOfTheLayout) {
    std::vector<int> filled;
    for (int op = 0; op < RWCData::kSlots; ++op)
        if (RWCData::rwCDataFuncs[static_cast<std::size_t>(op)]) filled.push_back(op);
    std::vector<int> want;
    for (int op = 0; op <= 16; ++op) want.push_back(op);
    for (int op = 20; op <= 28; ++op) want.push_back(op);
    EXPECT_EQ(filled, want);
}

// The nine values all differ, so two fields read in the wrong order or from the wrong offset
// change the line.
TEST_F(RWCDataTest, EveryFieldReachesItsHandlerAsItStands) {
    drain(record(2, {1, 101, 3, 0.5f, -3.5f, 1.25f, 90.0f, 2, 10001}));
    EXPECT_EQ(seen, (std::vector<std::string>{"CreateChar 1 101 3 0.50 -3.50 1.25 90.0 2 10001"}));
}

TEST_F(RWCDataTest, TheDrainWalksWholeRecordsAndSkipsWhatItCannotRead) {
    struct Case {
        const char* name;
        Bytes buffer;
        std::vector<std::string> want;
    };
    // The empty slot costs 4 bytes, which puts the walk exactly on the opcode 6 that follows.
    Bytes emptySlot = record(17);
    appendRecord(emptySlot, 6, {101, 2});
    // 50 equals kSlots and is the first index past the table; -1 tests the lower bound.
    Bytes outOfTable = record(50);
    appendRecord(outOfTable, -1);
    appendRecord(outOfTable, 6, {5, 1});
    // The fields after an empty slot are each taken as an opcode: 12 is a
    // whole damage text whose handler is empty, 0 starts the battle.
    Bytes noResync = record(19, {12, 1, 2, 3, 0});
    // The last case is 24 bytes long: 4 for opcode 19, 16 for opcode 12 with its three fields, and
    // 4 for the closing 0.
    for (const Case& c : std::vector<Case>{
             {"length 0", {}, {}},
             {"opcode 0 alone", record(0), {"StartBattle"}},
             {"17, then a whole opcode-6 record", emptySlot, {"ResetChar 101 2"}},
             {"50 and -1 cost 4 bytes each", outOfTable, {"ResetChar 5 1"}},
             {"no resynchronising", noResync, {"StartBattle"}},
         }) {
        // Cases share seen, so it is emptied for each; the log is left alone, and the check after
        // the loop covers them all.
        seen.clear();
        drain(c.buffer);
        EXPECT_EQ(seen, c.want) << c.name;
    }
    EXPECT_TRUE(log.entries().empty()) << "skipped opcodes are silent";
}

TEST_F(RWCDataTest, AThrowingHandlerCostsItsRecordOnly) {
    RWCData::Commands().StaticGameObj = [](const battle_records::StaticGameObj&) {
        throw std::runtime_error("handler failed");
    };
    // Failing records stand before and between good ones, so the walk has to go on after each
    // failure.
    Bytes b = record(1, {1, 101});
    appendRecord(b, 6, {1, 1});
    appendRecord(b, 1, {2, 101});
    appendRecord(b, 0);
    drain(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"ResetChar 1 1", "StartBattle"}));
    EXPECT_TRUE(log.entries().empty()) << "not reported";
}

TEST_F(RWCDataTest, ARecordCutShortIsNotReadAndStopsTheWalkWithOneWarning) {
    Bytes b = record(6, {1, 1});
    Bytes cut = record(2, {1, 2, 3, 4.0f, 5.0f, 6.0f, 7.0f, 1, 9});
    b.insert(b.end(), cut.begin(), cut.begin() + 16); // the opcode and 12 of 36 bytes
    drain(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"ResetChar 1 1"}));
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"battle buffer: opcode 2 cut short (12 of 36 bytes)"}));
    // Without this the first warning would still be in the list compared below.
    log.clear();
    // A whole opcode 0 takes 4 bytes; the 2 left are too few for another opcode, so the warning
    // counts them against 4.
    drain(Bytes{0, 0, 0, 0, 6, 0});
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"battle buffer: opcode cut short (2 of 4 bytes)"}));
}

TEST_F(RWCDataTest, TheObjectMapsCommandsReachTheMap) {
    GameObject& node = GameObject::create("node");
    EngBTObjMgr::Instance().RegisterGameObject(node, 3, 0);
    node.transform().setPosition({1, 1, 1});
    // x and z lie beyond the bounds in BattleDataMgr and keep their old value 1, while y is taken:
    // (1, 1, 1) becomes (1, 2, 1).
    Bytes b = record(20, {3u, 0, 10000.0f, 2.0f, -10000.0f});
    appendRecord(b, 25, {70u, 2, 3u, 0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    appendRecord(b, 25, {71u, 2, 3u, 0, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    appendRecord(b, 28, {70u, 2, 2}); // flags other than 1: forgotten, not destroyed
    appendRecord(b, 28, {71u, 2, 0});
    drain(b);
    const Vector3 p = node.transform().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 1);
    // The entries are gone from the map right after the drain, before the engine steps.
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(70, 2), nullptr);
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(71, 2), nullptr);
    // The step gives a pending destruction time to happen, so the objects found afterwards really
    // were kept.
    engine.step(0.02);
    EXPECT_NE(node.transform().find("71"), nullptr) << "flag 0 only forgets";
    // A created object hangs under its parent node and carries its id as its name.
    GameObject* made = node.transform().find("70") ? &node.transform().find("70")->gameObject() : nullptr;
    ASSERT_NE(made, nullptr) << "flag 2 only forgets";
    // The earlier record removed the map's entry, so the object must be registered again for the
    // next one to find it.
    EngBTObjMgr::Instance().RegisterGameObject(*made, 70, 2);
    drain(record(28, {70u, 2, 1}));
    engine.step(0.02);
    EXPECT_EQ(node.transform().find("70"), nullptr) << "flag 1 destroys";
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(70, 2), nullptr);
}

TEST_F(RWCDataTest, TheTimingProbeTakesTheBufferAndLogsItsMilliseconds) {
    g_buffer = record(6, {1, 1});
    BattlePInvoke::TestCppPackBuffer();
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("读取C创建的共享内存，100万次共耗时：", 0), 0u) << errors[0];
    // Six bytes are two characters of three bytes each in UTF-8.
    EXPECT_EQ(errors[0].substr(errors[0].size() - 6), "毫秒");
    EXPECT_TRUE(seen.empty()) << "it reads the records, it does not hand them on";
}

// A fake core's registration of the record callback.
int g_registrations = 0;
// Kept in globals because the core takes a plain C function pointer, which cannot capture the
// fixture.
BattleRecordCallback g_callback = nullptr;
extern "C" std::int32_t fakeRegister(BattleRecordCallback cb) {
    ++g_registrations;
    g_callback = cb;
    return 0;
}

TEST_F(RWCDataTest, InitRegistersTheCallbackOncePerProcess) {
    g_registrations = 0;
    BattleCoreEntryPoints fake;
    fake.CFlushCImmePackBuffer = &fakeRegister;
    BattlePInvoke::SetEntryPoints(fake);
    // Setting the entry points registers nothing; only Init does.
    EXPECT_FALSE(BattlePInvoke::Inited());
    BattlePInvoke::Init();
    BattlePInvoke::Init(); // a new Lua host calls it again
    EXPECT_EQ(g_registrations, 1);
    EXPECT_TRUE(BattlePInvoke::Inited());
    ASSERT_NE(g_callback, nullptr);

    // The immediate path: one record at once, guarded like the drain.
    RWCData::Commands().StaticGameObj = [](const battle_records::StaticGameObj&) {
        throw std::runtime_error("handler failed");
    };
    const Bytes reset = record(6, {8, 3});
    g_callback(reset.data());
    // The fields form a whole opcode 6 record. A walk like the drain's would deliver it, but this
    // path reads one record and stops, so seen gains nothing.
    const Bytes empty = record(17, {6, 8, 3});
    g_callback(empty.data());
    const Bytes throwing = record(1, {1, 8});
    g_callback(throwing.data()); // does not unwind into the core
    EXPECT_EQ(seen, (std::vector<std::string>{"ResetChar 8 3"}));
    EXPECT_TRUE(log.entries().empty());

    std::thread other([&] { g_callback(reset.data()); });
    // Joining before seen and the log are read keeps the two threads from touching them at once.
    other.join();
    EXPECT_EQ(seen.size(), 1u) << "dropped off the main thread";
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "BattleCore: a record (opcode 6) came off the main thread and was dropped"}));
}

} // namespace
} // namespace zq
