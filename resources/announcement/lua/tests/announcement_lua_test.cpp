/*
 * Runs Lua chunks against a real manager and a loaded board, and checks the results from both
 * sides. The fixture adds a Lua state with the needed bindings to the board fixture; a chunk
 * either returns text to compare or changes the manager, which the test then reads in C++. Both
 * tests load the board first, because the scripts expect a model to be there.
 */
#include "core/controller/lua/controller_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "resources/announcement/lua/announcement_lua.h"
#include "resources/announcement/tests/board_fixture.h"

namespace zq::announcement_test {
namespace {

class AnnouncementLuaTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The order matters: the announcement binding builds on the engine's transforms and the
        // controller's base class, so it comes last.
        registerEngineLua(lua);
        registerControllerLua(lua);
        registerAnnouncementLua(lua);
    }
    // Only the first result counts. A chunk that returns nothing, or something that is not text,
    // gives a marker string, so a comparison fails with a readable message instead of reading a
    // missing value.
    std::string run(const std::string& chunk) {
        auto r = lua.doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<not text>") : *r[0].asText();
    }
    // As a member of the derived fixture it is destroyed before the members of BoardTest, though
    // after TearDown has run.
    lua::LuaState lua;
};

// What the scripts ask of a loaded board; the same inside a coroutine.
const char* kReadBoard = R"(
    local m = ZqAnnouncementMgr.Instance
    local info = m:GetAnnouncementInfo()
    local tabs = info.announcementDataList
    local event = tabs[2].announcementContentList[1]
    local out = {
        m:GetCurrentLanguageCode(), m:GetAnnouncementText(), info.mainTitle, tostring(#tabs), tabs[1].type,
        event.dateTitle, event.announcementSubContentList[1].subTitle,
        event.announcementSubContentList[1].subContentList[2],
        tostring(m:CheckIsAnnouncementActive()), tostring(m:CheckIsDefaultOpen()), tostring(m:CheckHaveJsonData()),
        tostring(m:CheckIsHidePopUp()), tostring(m:CheckIsPopUp()), tostring(m:CheckIsLogin()),
        tostring(m:CheckIsPopUpTiming("1583020800")), tostring(m:CheckIsPopUpTiming("later")),
        tostring(string.find(m:GetAnnouncementInfoJson(), '"dateTitle":""', 1, true) ~= nil),
    }
    m:SetCloseInLoading(true)
    out[#out + 1] = tostring(m:CheckIsCloseInLoading())
    m:SetCloseInLoading(false)
    return table.concat(out, "|")
)";

TEST_F(AnnouncementLuaTest, TheScriptsReadTheBoardAlsoFromACoroutine) {
    ASSERT_TRUE(load());
    // The fields follow the order of the out table. Lua counts from 1, so tabs[2] is the second
    // tab, the one with the festival entry. 1583020800 is 2020-03-01 00:00:00 UTC and gives true,
    // "later" is no number and gives false, and the last value is read while the loading flag is
    // still set.
    const std::string expected = "zh_cn|公告|公告|2|news|Spring festival|Rewards|Collect the "
                                 "lanterns.|true|true|true|false|true|false|"
                                 "true|false|true|true";
    EXPECT_EQ(run(kReadBoard), expected);
    // coroutine.wrap passes the chunk's return value out through the outer return, so the same
    // expected text applies.
    EXPECT_EQ(run(std::string("return coroutine.wrap(function() ") + kReadBoard + " end)()"), expected);
    // Records made by the scripts join the model.
    run(R"(
        local info = ZqAnnouncementMgr.Instance:GetAnnouncementInfo()
        local tab = ZqAnnouncementData("extra", "Extra", "made in Lua")
        local entry = ZqAnnouncementContent("2026-01-01", "New")
        local sub = ZqAnnouncementSubContent("Sub")
        sub:AddContent("line")
        entry:AddContent(sub)
        tab:AddContent(entry)
        info:AddContent(tab)
        return ""
    )");
    auto info = mgr->GetAnnouncementInfo();
    // Two tabs were loaded and the script added one. The assertion also guards the index 2 used
    // next.
    ASSERT_EQ(info->announcementDataList.size(), 3u);
    EXPECT_EQ(info->announcementDataList[2]
                  ->announcementContentList[0]
                  ->announcementSubContentList[0]
                  ->subContentList,
              std::vector<std::string>{"line"});
}

TEST_F(AnnouncementLuaTest, TheScriptsOpenReloadAndCloseTheBoard) {
    ASSERT_TRUE(load());
    // Has to exist before the chunk runs, which looks it up by its path below the root.
    GameObject::create("parent", uiRoot);
    lua.doString(R"(
        local m = ZqAnnouncementMgr.Instance
        coroutine.wrap(function()
            m:CreateAnnouncementImmediate(GameObject.Find("ui_root/parent").transform)
        end)()
    )");
    ASSERT_TRUE(mgr->announcementPanel);
    EXPECT_EQ(run("return ZqAnnouncementMgr.Instance.announcementPanel.name"),
              "resource__ui_announcement_panel(Clone)");
    lua.doString("ZqAnnouncementMgr.Instance:DestroyAnnouncement()");
    // The window is looked for only after a frame has passed since the destroy call.
    frame();
    EXPECT_FALSE(mgr->announcementPanel);
    // A reload through the button's path opens the window without its toggle.
    const int before = mgr->report().loads;
    lua.doString(R"(ZqAnnouncementMgr.Instance:CreateAnnouncement(GameObject.Find("ui_root").transform))");
    // CreateAnnouncement starts a load and returns, so the test waits for the load counter to pass
    // the value noted before the call.
    ASSERT_TRUE(runUntil([&] { return mgr->report().loads > before; }));
    EXPECT_TRUE(mgr->announcementPanel);
    EXPECT_TRUE(mgr->CheckIsHidePopUp());
    // The in-game board, a direct load, the block step, the CDN root.
    events.clear();
    lua.doString("ZqAnnouncementMgr.Instance:CreateInsideAnnouncement()");
    ASSERT_TRUE(runUntil([&] { return mgr->report().loads > before + 1; }));
    EXPECT_EQ(count(1185), 0u) << "the window's own reload comes first while isCallByCreate is set";
    lua.doString(R"(
        local m = ZqAnnouncementMgr.Instance
        m:SetCdnRootAddress(nil)
        m:InitAnnouncementData(false)
        m:GetAnnouncementConfigContentData(false)
    )");
    // The nil given by the script arrives as an empty optional and clears the root.
    EXPECT_FALSE(mgr->cdnAddress);
    // The method is taken with a dot, so nil stands where the manager should be. pcall catches the
    // error and returns false as its first result.
    EXPECT_FALSE(
        lua.doString("return pcall(ZqAnnouncementMgr.Instance.CheckIsPopUpTiming, nil)")[0].asFlag());
}

} // namespace
} // namespace zq::announcement_test
