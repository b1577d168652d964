/*
 * Checks how a table of Lua modules is validated and registered, on three levels: the check on the
 * table alone, registration into a bare state, and a host component that reads the table from its
 * own object. The first two report by throwing a LuaError whose text is compared, while the host
 * logs the text. A table that fails the check registers nothing, but a name clash shows up only
 * during registration, after earlier rows have bound their names.
 */
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module.h"
#include "core/lua/lua_module_list.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

void bindNothing(lua::LuaState&) {}
void bindSound(lua::LuaState& s) {
    lua::bindFunction(s, "ZqUtil.PlaySfx", [] {});
}
void bindWorldUtil(lua::LuaState& s) {
    lua::bindFunction(s, "ZqUtil.ShakeCamera", [] {});
    lua::bindFunction(s, "ZqUtil.PlaySfx", [] {});
}

// Turns the outcome of the check into text, so that acceptance and each refusal are compared in
// the same way.
std::string refusal(std::span<const LuaModule> table) {
    try {
        checkLuaModules(table);
    } catch (const lua::LuaError& e) {
        return e.what();
    }
    return "accepted";
}

// The table is refused whole, naming the rows, before anything registers.
TEST(LuaModuleTable, ARequiredRowMustComeEarlier) {
    const LuaModule inOrder[] = {{"engine", &bindNothing}, {"assets", &bindNothing, {"engine"}}};
    const LuaModule missing[] = {{"assets", &bindNothing, {"engine"}}};
    // Both requirements of "assets" come too late here. The message names "media", the first in
    // the row's own list, although "engine" stands earlier in the table.
    const LuaModule later[] = {
        {"assets", &bindNothing, {"media", "engine"}}, {"engine", &bindNothing}, {"media", &bindNothing}};
    const LuaModule twice[] = {{"engine", &bindNothing}, {"engine", &bindNothing}};
    const LuaModule noFunction[] = {{"engine", nullptr}};
    const LuaModule itself[] = {{"engine", &bindNothing, {"engine"}}};
    EXPECT_EQ(refusal(inOrder), "accepted");
    EXPECT_EQ(refusal(missing),
              "the Lua module 'assets' requires the row 'engine', which the table does not list");
    EXPECT_EQ(refusal(later),
              "the Lua module 'assets' requires the row 'media', which the table lists after it");
    EXPECT_EQ(refusal(twice), "the Lua module table lists the row 'engine' twice");
    EXPECT_EQ(refusal(noFunction), "the Lua module engine has no registration function");
    EXPECT_EQ(refusal(itself), "the Lua module 'engine' requires itself");
}

TEST(LuaModuleTable, ANameBoundByTwoRowsNamesBoth) {
    const LuaModule table[] = {{"sound", &bindSound}, {"world util", &bindWorldUtil}};
    lua::LuaState s;
    try {
        registerLuaModules(s, table);
        FAIL() << "the second PlaySfx must be refused";
    } catch (const lua::LuaError& e) {
        EXPECT_STREQ(e.what(), "ZqUtil.PlaySfx bound twice: rows 'sound' and 'world util'");
    }
    EXPECT_TRUE(s.bindingRow().empty()) << "the row is cleared when a registration fails";
    // There is no rollback: "world util" bound ShakeCamera before its PlaySfx was refused, so that
    // name stays, and PlaySfx still belongs to "sound".
    std::vector<std::string> rows;
    for (const auto& b : s.bindings())
        if (b.name.rfind("ZqUtil.", 0) == 0) rows.push_back(b.name + " " + b.row);
    EXPECT_EQ(rows, (std::vector<std::string>{"ZqUtil.PlaySfx sound", "ZqUtil.ShakeCamera world util"}));
}

class LuaModuleHost : public test_support::LuaHostFixture {
protected:
    LuaModuleHost() : LuaHostFixture("zq_luamodule", {}) {}
};

// The host refuses the table with its message, and registers none of it.
TEST_F(LuaModuleHost, TheHostRefusesATableWithAMissingRow) {
    script(package(), "Lua/Main.lua", "");
    // Static, so that the lambda below can count without a capture.
    static int registered = 0;
    const LuaModule table[] = {{"engine", [](lua::LuaState&) { ++registered; }},
                               {"assets", &bindNothing, {"engine", "files"}}};
    GameObject& go = GameObject::create("listed");
    // The list has to be on the object before the manager, which reads it while being added; no
    // frame is stepped here.
    go.addComponent<LuaModuleList>(table);
    LogCapture log;
    go.addComponent<LuaManager>();
    EXPECT_TRUE(
        log.contains("the Lua module 'assets' requires the row 'files', which the table does not list"));
    EXPECT_EQ(registered, 0);
}

} // namespace
} // namespace zq
