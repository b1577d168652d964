#include "platform/engine/engine.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// Input scripts from the scripts: played in the engine's frames, from the
// main chunk and from inside a coroutine; a bad one is a Lua error naming
// the reason, and the script playing goes on.
TEST(InputLua, PlayScriptFromTheMainChunkAndFromACoroutine) {
    Engine engine;
    engine.time().setFixedDeltaTime(1000.0f);
    lua::LuaState s;
    registerEngineLua(s);
    auto r = s.doString(R"(
        Input.PlayScript('{"zq-input": 1, "events": [{"t": 0.05, "press": [7, 8], "screen": true}]}')
        local ok, err = pcall(Input.PlayScript, '{"zq-input": 2}')
        return Input.isPlayingScript, ok, tostring(err)
    )");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_FALSE(r[1].asFlag(true));
    EXPECT_NE(r[2].asText()->find("zq-input"), std::string::npos) << *r[2].asText();
    engine.step(0.05);
    ASSERT_EQ(engine.input().touches.size(), 1u);
    EXPECT_EQ(engine.input().touches[0].position, (Vector2{7, 8}));

    auto c = s.doString(R"(
        local co = coroutine.create(function()
            Input.PlayScript('{"zq-input": 1, "events": [{"t": 0.05, "release": true}]}')
            coroutine.yield(Input.isPlayingScript)
        end)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(c[0].asFlag()) << c[1].toString();
    EXPECT_TRUE(c[1].asFlag());
    engine.step(0.05);
    EXPECT_TRUE(engine.input().touches.empty());
    engine.step(0.05);
    engine.step(0.05);
    auto done = s.doString("return Input.isPlayingScript");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].asFlag(true));
}

} // namespace
} // namespace zq
