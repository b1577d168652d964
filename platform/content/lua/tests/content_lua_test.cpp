/*
 * Reads one download handle through a script twice, before and after it fails, to check that a
 * kept handle shows its current state.
 */
#include "platform/content/download_operation.h"
#include "platform/content/lua/content_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A download handle as the scripts read it, also inside a coroutine.
TEST(ContentLuaTest, DownloadHandlesReadTheirProgress) {
    Engine engine;
    lua::LuaState s;
    registerEngineLua(s);
    registerContentLua(s);
    auto d = std::make_shared<content::DownloadOperation>();
    // More than 32 bits can hold (4,294,967,295), so the exact digits show that the count reaches
    // the script whole. 1,500,000,000 of 6,000,000,000 gives a percent of 0.25, a fraction of one.
    d->totalBytes = 6'000'000'000;
    d->downloadedBytes = 1'500'000'000;
    lua::Stack<std::shared_ptr<content::DownloadOperation>>::push(s.L(), d);
    lua_setglobal(s.L(), "download");
    const std::string read = R"(
        return string.format('%d/%d %.2f %s %s %s', download.downloadedBytes, download.totalBytes,
                             download.percent, download.status, tostring(download.isDone),
                             tostring(download.released))
    )";
    EXPECT_EQ(*s.doString(read)[0].asText(), "1500000000/6000000000 0.25 None false false");
    d->finish(content::OperationStatus::Failed, "gone");
    d->markReleased();
    // A coroutine has its own Lua stack but shares the globals, so the same handle is found there.
    auto r = s.doString("return coroutine.wrap(function() " + read + " end)()");
    EXPECT_EQ(*r[0].asText(), "1500000000/6000000000 0.25 Failed true true");
}

} // namespace
} // namespace zq
