/*
 * Runs Lua scripts against a real local content server to check the HTTP bindings from end to end.
 * The fixture starts the server, creates the manager component and registers the bindings; a test
 * then runs a script whose callbacks write to Lua globals, steps the engine until a Lua condition
 * holds, and reads the globals back.
 */
#include "core/http/lua/http_lua.h"
#include "core/http/zq_http_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/render/lua/render_lua.h"
#include "platform/lua/lua_state.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zq {
namespace {

class HttpLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZqEventMgr::ResetInstance();
        server.start();
        // Adding the component sets the instance that the scripts reach as ZqHttpMgr.instance.
        GameObject::create("main").addComponent<ZqHttpMgr>();
        registerEngineLua(lua);
        registerRenderLua(lua);
        registerHttpLua(lua);
        // The server is already started here, because its address includes the port; the scripts
        // append paths such as "/hello.txt" to BASE.
        lua.doString("BASE = '" + server.url("") + "'");
    }
    void TearDown() override { ZqEventMgr::ResetInstance(); }
    // Evaluates the condition in Lua before each frame. After 30 s it simply returns, so a lost
    // reply shows up in the expectations that follow.
    void runUntil(const std::string& condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!lua.doString("return " + condition)[0].asFlag() && std::chrono::steady_clock::now() < end) {
            engine.step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Members are destroyed in reverse order: the Lua state goes first, while the engine still
    // exists, and the server goes last.
    tools::ContentServer server{ZQ_HTTP_TEST_CONTENT};
    Engine engine;
    LogCapture log;
    lua::LuaState lua;
};

TEST_F(HttpLuaTest, AScriptFetchesATextAndPostsJson) {
    lua.doString(R"(
        local cjson = require("cjson")
        got = {}
        local http = ZqHttpMgr.instance
        http:SendHttpRequestGetText(7, BASE .. "/hello.txt", function(rsp)
            got[#got + 1] = "text " .. rsp.msgType .. " " .. tostring(rsp.isSuccess) .. " " .. rsp.content
        end)
        http:SendHttpRequestPost(8, BASE .. "/api/score", cjson.encode({ score = 12 }), HttpRspDelegate(function(rsp)
            got[#got + 1] = "post " .. rsp.msgType .. " " .. tostring(rsp.isSuccess) .. " " .. cjson.decode(rsp.content).score
        end))
        http:SendHttpRequestGetText(9, BASE .. "/missing.txt", function(rsp)
            got[#got + 1] = "missing " .. tostring(rsp.isSuccess) .. " " .. rsp.content
        end)
    )");
    runUntil("#got == 3");
    // The three replies may arrive in any order, so they are sorted before being compared as one
    // string.
    auto r = lua.doString("table.sort(got) return table.concat(got, '|')");
    EXPECT_EQ(*r[0].asText(),
              "missing false HTTP/1.1 404 Not Found|post 8 true 12|text 7 true hello, wörld\n");
    auto post = server.requests();
    // The list also holds the GET requests, so the post is found by its method and not by
    // position.
    auto it = std::find_if(post.begin(), post.end(), [](auto& q) { return q.method == "POST"; });
    ASSERT_NE(it, post.end());
    EXPECT_EQ(it->body, R"({"score":12})");
    EXPECT_EQ(it->header("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(HttpLuaTest, BytesTexturesAndTheResponseRecord) {
    lua.doString(R"(
        done = 0
        local http = ZqHttpMgr.instance
        http:SendHttpRequestGetBytes(1, BASE .. "/data.bin", function(rsp) size = #rsp.bytes; b3 = rsp.bytes:byte(3) done = done + 1 end)
        http:SendHttpRequestGetTexture(ZqMsgType.HTTP_DOWNLOAD_TEXTURE, BASE .. "/image.png", function(rsp)
            tex = rsp.msgType .. " " .. rsp.texture.width .. "x" .. rsp.texture.height done = done + 1
        end)
        http:SendHttpRequestGetText(2, BASE .. "/hello.txt", nil)
        local r = ZqHttpResponse()
        r.msgType = 5 r.isSuccess = true r.content = "c" r.bytes = "a\0b"
        made = r.msgType .. tostring(r.isSuccess) .. r.content .. #r.bytes .. tostring(r.texture)
    )");
    // Only the two requests with callbacks raise done; the text request with a nil callback is not
    // waited for.
    runUntil("done == 2");
    auto r = lua.doString("return size, b3, tex, made");
    EXPECT_EQ(r[0].asNumber(), 65536);
    // Lua counts bytes from 1, so byte(3) is the one at index 2: 2 * 7 + 3 = 17.
    EXPECT_EQ(r[1].asNumber(), (2 * 7 + 3) & 0xFF);
    EXPECT_EQ(*r[2].asText(), "10004 7x5");
    // The length 3 shows that the zero byte inside "a\0b" does not end the string, and the texture
    // that was never set reads as nil.
    EXPECT_EQ(*r[3].asText(), "5truec3nil");
}

} // namespace
} // namespace zq
