#include "app/lua_modules.h"
#include "core/common/singleton_registry.h"
#include "core/lua/lua_module.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zq {
namespace {

// The newcomer's index from script name to code: every name the client's
// table binds, with its kind and the row (the Lua face) that owns it. The
// test writes docs/lua-api.txt afresh and fails when that changed it, so
// the file in the tree is always the table's.
TEST(LuaApiIndex, TheIndexInTheTreeIsTheClientTables) {
    resetSingletons();
    Engine engine;
    lua::LuaState state;
    registerLuaModules(state, app::clientLuaModules());

    std::vector<lua::LuaState::Binding> bound = state.bindings();
    std::sort(bound.begin(), bound.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::string text =
        "# The script names the client binds: name | kind | row (its Lua face in app/modules).\n"
        "# Written by zq_app_tests (LuaApiIndex) from the client's module table: commit it when it changes.\n"
        "# Rows named \"(binding layer)\" are the binding machinery's own (platform/lua).\n";
    for (const auto& b : bound)
        text += b.name + " | " + b.kind + " | " + (b.row.empty() ? "(binding layer)" : b.row) + "\n";

    const std::filesystem::path file = ZQ_LUA_API_INDEX;
    const std::string before = std::filesystem::exists(file) ? test_support::readText(file) : "";
    if (before != text) test_support::writeText(file, text);
    EXPECT_TRUE(before == text) << file.string()
                                << " did not match the client's table; the test wrote the new one: commit it";

    // Each name once: one owner per script name.
    for (std::size_t i = 1; i < bound.size(); ++i)
        EXPECT_NE(bound[i - 1].name, bound[i].name) << "bound twice: " << bound[i].name;
    resetSingletons();
}

} // namespace
} // namespace zq
