/*
 * Runs one Lua script against the quality bindings and compares everything it read with a single
 * expected string. The script reads and writes fields, calls methods and reads constants, then
 * joins the results with bars, so a wrong binding shows up as a wrong part. It runs twice on the
 * same Lua state and manager, once directly and once inside a coroutine.
 */
#include "core/common/singleton_registry.h"
#include "core/util/lua/util_lua.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/lua/lua_state.h"
#include "platform/render/quality_settings.h"
#include "world/quality/lua/quality_lua.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The singletons are reset before the manager is created and again at the end, so no state passes
// between tests. The engine and util bindings are registered before the quality ones, which build
// on them.
struct QualityLua : ::testing::Test {
    LogCapture log;
    test_support::TempEngine temp{"quality_lua"};
    Engine& engine = temp.open();
    lua::LuaState s;
    QualityLua() {
        resetSingletons();
        QualitySettings::current().setNames({"Low", "Medium", "High", "Ultra"});
        engine.screen().width = 1080;
        engine.screen().height = 2400;
        auto& gfx = GameObject::create("main").addComponent<ZqGfxMgr>();
        // ZqGfxMgr.instance in the script reads this pointer.
        ZqGfxMgr::SetInstance(&gfx);
        registerEngineLua(s);
        registerUtilLua(s);
        registerQualityLua(s);
    }
    ~QualityLua() override { resetSingletons(); }
};

// Expects a global named level. The scene switch is turned on again before the end, so a second
// run starts with the same setting.
constexpr const char* kScript = R"(
    local gfx = ZqGfxMgr.instance
    gfx:SetQualityLevel(level)
    local out = {gfx.qualityLevel, gfx.gfxEffectTypeFlag, tostring(gfx:isEffectOpened(GfxEffectType.PP_Bloom)),
                 string.format("%.2f", gfx.resolutionRate), gfx.srcScreenWidth .. "x" .. gfx.srcScreenHeight}
    gfx.StandardFPS = 45
    gfx:SetFrame(60)
    out[#out + 1] = gfx.Frame
    gfx:SetGfxEffect(GfxEffectType.BattleUseFakeShadow, true)
    out[#out + 1] = tostring(gfx:isEffectOpened(128))
    gfx:SetGraphicsTier(1)
    out[#out + 1] = gfx:GetGraphicsTier()
    out[#out + 1] = QualityLevel.Ultra .. " " .. ZqGameConst.StandardWidth .. "x" .. ZqGameConst.StandardHeight .. " " ..
                    ZqGameConst.HighlightRenderQueue .. " " .. ZqGameConst.Layer_UI .. " " ..
                    ZqGameConst.LocalStorage_QualityLevel .. " " .. #ZqGameConst.ListPauseFxShaderName
    out[#out + 1] = string.format("%.3f", ZqUtil.GetSceneAdaptiveRatio(true))
    ZqCommonConst.isOpenSceneAdaptive = false
    out[#out + 1] = ZqUtil.GetSceneAdaptiveRatio() .. " " .. tostring(ZqCommonConst.isOpenSceneAdaptive)
    ZqCommonConst.isOpenSceneAdaptive = true
    return table.concat(out, "|")
)";

TEST_F(QualityLua, TheManagerAndConstantsFromTheScriptsAndFromACoroutine) {
    auto r = s.doString(std::string("level = 2\n") + kScript);
    ASSERT_EQ(r.size(), 1u);
    // 2107 is 1 + 2 + 8 + 16 + 32 + 2048, the bits of level 2. The rate 0.80 is 1920 / 2400, and
    // SetFrame(60) yields the 45 written to StandardFPS.
    EXPECT_EQ(r[0].toString(),
              "2|2107|true|0.80|1080x2400|45|true|1|3 750x1334 2600 5 quality_level 4|1.249|1 false");
    // The script text becomes the body of f, and its result is yielded, so the bound calls run on
    // a coroutine's own Lua stack.
    auto c = s.doString(std::string("level = 0\nlocal f = function() ") + kScript +
                        " end\n local co = coroutine.create(function() coroutine.yield(f()) end)\n"
                        " local ok, out = coroutine.resume(co)\n assert(ok, out)\n return out");
    ASSERT_EQ(c.size(), 1u);
    // The flag is 1 again although the first run turned bit 128 on: setting level 0 clears it.
    EXPECT_EQ(c[0].toString(),
              "0|1|false|0.65|1080x2400|45|true|1|3 750x1334 2600 5 quality_level 4|1.249|1 false");
}

} // namespace
} // namespace zq
