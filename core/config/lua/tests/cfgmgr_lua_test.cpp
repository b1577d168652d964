/*
 * Runs short Lua chunks against the bound ZqCfgMgr and checks the text they return. The fixture
 * loads only the hero and model tables, so any other type, such as SoundCfg, stands for a table
 * that is not loaded. The manager's tables are static state that outlives a test, which is why
 * they are destroyed both before and after each one.
 */
#include "config/tests/cfg_test_buffers.h"
#include "core/config/lua/cfgmgr_lua.h"
#include "core/config/zq_cfg_mgr.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Probe {};

class CfgMgrLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZqCfgMgr::Destroy();
        // The ids are given out of order on purpose; the table sorts them to 1, 2, 3.
        ZqCfgMgr::InitConfigFile(typeid(HeroCfg), test::heroFile({3, 1, 2}));
        ZqCfgMgr::InitConfigFile(typeid(ModelCfg), test::readFile(ZQ_PACKAGE_DIR "/Config/Model.bin"));
        registerCfgmgrLua(s);
    }
    void TearDown() override { ZqCfgMgr::Destroy(); }
    // Expects the chunk to return at least one value, and that value to be text, hence the
    // tostring calls in the chunks.
    std::string run(const std::string& chunk) { return *s.doString(chunk)[0].asText(); }
    lua::LuaState s;
};

TEST_F(CfgMgrLuaTest, LookupsByClassOrNameHandOutRecordsOfTheirOwnClass) {
    EXPECT_EQ(run(R"(
        local m = ZqCfgMgr.GetConfigById(ModelCfg, 1001)
        local h = ZqCfgMgr.GetConfigById("HeroCfg", 2)
        return tostring(m ~= nil) .. tostring(h ~= nil) .. tostring(ZqCfgMgr.GetConfigById(ModelCfg, 5) == nil)
    )"),
              "truetruetrue");
    // Three hero rows, then nil for the sound table that was never loaded.
    EXPECT_EQ(run("return tostring(#ZqCfgMgr.GetConfigsByType(HeroCfg)) .. "
                  "tostring(ZqCfgMgr.GetConfigsByType(SoundCfg))"),
              "3nil");
    // From id 2 the run is 2, 3 and ends at the missing 4, which makes two records.
    EXPECT_EQ(run("return tostring(#ZqCfgMgr.GetCfgItemListByStartIndex(HeroCfg, 2))"), "2");
    // The record keeps its class, so members taking a model row accept it.
    lua::ClassBuilder<Probe>(s, "Probe").staticFunction("ResName", [](std::shared_ptr<ModelCfg> m) {
        return m ? m->ResName().value_or("") : std::string("nil");
    });
    EXPECT_EQ(run("return Probe.ResName(ZqCfgMgr.GetConfigById(ModelCfg, 1001))"), "hero_knight");
    // A hero row is refused where a model row is expected, so pcall reports false.
    EXPECT_EQ(run("return tostring(pcall(Probe.ResName, ZqCfgMgr.GetConfigById(HeroCfg, 1)))"), "false");
}

TEST_F(CfgMgrLuaTest, ErrorsReachTheScripts) {
    // Three different failures: a row type whose table is not loaded, a name that is no table row
    // type, and a plain table that matches no record class.
    EXPECT_EQ(run(R"(
        local ok1 = pcall(ZqCfgMgr.GetCfgItemListByStartIndex, SoundCfg, 1)
        local ok2 = pcall(ZqCfgMgr.GetConfigById, "MiscCfg", 1)
        local ok3 = pcall(ZqCfgMgr.GetConfigById, {}, 1)
        return tostring(ok1) .. tostring(ok2) .. tostring(ok3)
    )"),
              "falsefalsefalse");
    s.doString("ZqCfgMgr.Destroy()");
    EXPECT_FALSE(ZqCfgMgr::GetConfig<HeroCfg>());
}

} // namespace
} // namespace zq
