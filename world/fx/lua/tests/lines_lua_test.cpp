/*
 * Exercises the Lua bindings of the route lines and the two-point lines from script to result. A
 * line template is written to a temporary folder, a scene with a route and two points is built,
 * and one script function runs in the main chunk and in a coroutine. The C++ side then looks into
 * the route manager to see that the values assigned from Lua reached the lines. Engine, tweens and
 * Lua state live in an inner scope, so they are gone before the singletons are reset at the end.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"
#include "platform/media/tween_manager.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/material.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/canvas.h"
#include "world/fx/line_manager.h"
#include "world/fx/lua/fx_lua.h"
#include "world/fx/zq_line_renderer.h"
#include "world/fx/zq_line_renderer_mgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// The scripts set a route up through every bound field, play, pause, grow
// and reset it, and draw and take back two-point lines; the same script runs
// in the main chunk and inside a coroutine.
TEST(LinesLua, ScriptsDriveRoutesAndTwoPointLines) {
    resetSingletons();
    test_support::TempDir dir("lines_lua");
    registerRenderContent(content::TemplateComponentReaders::Instance());
    // LineManager loads its template once, in its constructor, which runs when Instance is first
    // used. The readers, this folder and the template file must therefore be in place before the
    // script touches LineManager.
    content::Resources::setPackagedFolder(dir.path().string());
    // The path follows LineManager::kTemplate, and the mesh sits on the first child because
    // DrawLine refuses a template without one there.
    test_support::writeText(dir / "Resources" / "DrawLine" / "Line.prefab.json",
                            R"({"name": "Line", "children": [{"name": "Quad", "components": [
                                {"type": "MeshRenderer", "mesh": {"vertices": [[0, 0, 0], [1, 0, 0]]}}]}]})");
    {
        Engine engine;
        // Declared after the engine it is given, so it is destroyed before it.
        TweenManager tweens(engine);
        LogCapture log;
        GameObject& map = GameObject::create("map");
        map.addComponent<Canvas>();
        auto& route = map.addComponent<ZqLineRenderer>();
        GameObject& parent = GameObject::create("lines");
        GameObject& a = GameObject::create("a");
        GameObject& b = GameObject::create("b");
        b.transform().setPosition({0, 0, 5});
        auto m0 = std::make_shared<Material>();

        lua::LuaState s;
        registerEngineLua(s);
        registerRenderLua(s);
        registerFxLua(s);
        s.push(Value(a.transform().shared_from_this()));
        lua_setglobal(s.L(), "a");
        s.push(Value(b.transform().shared_from_this()));
        lua_setglobal(s.L(), "b");
        s.push(Value(parent.transform().shared_from_this()));
        lua_setglobal(s.L(), "parent");
        // The material is pushed as the same shared_ptr type that the list properties exchange, so
        // the script can compare r.materialList[1] with m0.
        lua::Stack<std::shared_ptr<Material>>::push(s.L(), m0);
        lua_setglobal(s.L(), "m0");
        s.push(Value(route.shared_from_this()));
        lua_setglobal(s.L(), "route");
        // Each bound field is written and read back. The fractions are compared with a tolerance,
        // since values such as 0.1 are rounded differently in a float and in Lua's double. Setting
        // LineManager.Instance to nil must change nothing: the next DrawLine through Instance
        // still continues the count of handles. The second line reuses the object that BackLine
        // has just pooled, yet gets a new handle.
        auto r = s.doString(R"(
            function use(name)
                local r = ZqLineRenderer.Instance
                local same = r == route
                r.addPointList = {a, b}
                r.lineParent = parent
                r.materialList = {m0}
                r.materialBgList = {m0}
                r.materialFlowList = {m0}
                r.textureMode = 1
                r.bgTextureMode = 2
                r.flowTextureMode = 3
                r.addBgLine = false
                r.addFlowLine = true
                r.lineWidth = 0.25
                r.interval = 0.1
                r.speed = 0.2
                r.syncPoint = true
                r:UpdateStopIndex(name, 2)
                r:Play(name, 0)
                r:Puase(name, true)
                r:Puase(name, false)
                local fields = #r.addPointList == 2 and r.addPointList[2] == b and r.lineParent == parent
                    and r.materialList[1] == m0 and #r.materialBgList == 1 and #r.materialFlowList == 1
                    and r.textureMode == 1 and r.bgTextureMode == 2 and r.flowTextureMode == 3
                    and r.addBgLine == false and r.addFlowLine == true and r.syncPoint == true
                    and math.abs(r.lineWidth - 0.25) < 1e-6 and math.abs(r.interval - 0.1) < 1e-6
                    and math.abs(r.speed - 0.2) < 1e-6
                local lines = LineManager.Instance
                LineManager.Instance = nil
                local h1 = lines:DrawLine(Vector3(0, 0, 0), Vector3(0, 0, 2), Color(1, 0, 0, 1), 1)
                lines:BackLine(h1)
                local h2 = LineManager.Instance:DrawLine(Vector3(0, 0, 0), Vector3(2, 0, 0), Color(0, 1, 0, 1), 2)
                return same, fields, h1, h2
            end
            local out = {use("main")}
            local co = coroutine.create(function() return use("inside") end)
            local inside = {coroutine.resume(co)}
            for i = 1, #inside do out[#out + 1] = inside[i] end
            return unpack(out)
        )");
        // Each run returns 4 values and coroutine.resume adds its flag: 4 + 1 + 4 = 9. An error
        // inside the coroutine would leave only false and a message after the first four, 6 in
        // all.
        ASSERT_EQ(r.size(), 9u) << (r.size() > 4 ? "" : "the script failed");
        EXPECT_TRUE(r[4].asFlag()) << "the coroutine ran without an error";
        for (int base : {0, 5}) {
            SCOPED_TRACE(base ? "inside the coroutine" : "main chunk");
            EXPECT_TRUE(r[base + 0].asFlag()) << "the equality test";
            EXPECT_TRUE(r[base + 1].asFlag()) << "every field reads back";
            // Both runs share one LineManager, so the handles go on counting: 1 and 2 in the main
            // chunk, 3 and 4 in the coroutine.
            EXPECT_DOUBLE_EQ(r[base + 2].asNumber(), base ? 3 : 1);
            EXPECT_DOUBLE_EQ(r[base + 3].asNumber(), base ? 4 : 2);
        }
        auto& mgr = ZqLineRendererMgr::Instance();
        // The names are those the script passed to Play, so each run has left an entry of its own.
        for (const char* name : {"main", "inside"}) {
            ZqLineRendererItemInfo* info = mgr.Find(name);
            ASSERT_NE(info, nullptr) << name;
            EXPECT_EQ(info->stopIndex, 2);
            EXPECT_TRUE(info->isAddPoint);
            // The script asked for a flow line and no background line, so exactly one of the two
            // extra items may exist.
            ASSERT_NE(info->curFlowLineItem.get(), nullptr) << "addFlowLine took";
            EXPECT_EQ(info->curBgLineItem.get(), nullptr) << "addBgLine took";
            // The route has the two points a and b, and its line is expected to hold one position
            // for each.
            EXPECT_EQ(info->curLineItem.get()->lineRenderer.get()->positionCount(), 2);
            EXPECT_FLOAT_EQ(info->curLineItem.get()->lineRenderer.get()->startWidth, 0.25f);
        }
        EXPECT_TRUE(log.contains("ZqLineRenderer - Puase inside"));
        // The chunk has no return statement, so its result is empty; that the call ran shows in
        // the log line and in the line item that is gone afterwards.
        EXPECT_TRUE(s.doString(R"(ZqLineRenderer.Instance:ResetPoint("main", true))").empty());
        EXPECT_TRUE(log.contains("ZqLineRenderer - ResetPoint main"));
        EXPECT_EQ(mgr.Find("main")->curLineItem.get(), nullptr);
    }
    content::Resources::setPackagedFolder("");
    resetSingletons();
}

} // namespace
} // namespace zq
