/*
 * Checks the shared module rows as data, and the editing by name that ModuleTable does on such
 * rows. The Lua rows go through checkLuaModules and the content rows are applied to fresh
 * registries, so a bad row shows up without starting an executable. The ModuleTable cases edit a
 * table of three small rows and then the real content rows, and compare the remaining names in
 * order.
 */
#include "app/modules/module_table.h"
#include "app/modules/shared_modules.h"
#include "platform/content/asset_decoders.h"
#include "platform/content/template_component_readers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

// Copies the names into strings, so that EXPECT_EQ compares their text and prints both lists when
// they differ.
template <class Row>
std::vector<std::string> names(std::span<const Row> rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.emplace_back(r.name);
    return out;
}

// The shared Lua rows form a table the host accepts: unique names, each
// required row listed earlier.
TEST(SharedModules, TheLuaRowsFormAnAcceptedTable) {
    EXPECT_NO_THROW(checkLuaModules(sharedLuaModules()));
    const auto rows = names(sharedLuaModules());
    // ASSERT leaves the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "engine") << "every face that takes the engine's classes comes after it";
}

TEST(SharedModules, TheContentRowsRegisterTheReadersOfEveryTemplateComponent) {
    content::TemplateComponentReaders readers;
    content::AssetDecoders decoders;
    content::applyContentModules(sharedContentModules(), readers, decoders);
    for (const char* type : {"RectTransform", "Image", "Button", "OmbrelMeta", "ZqLuaBehavior", "ZqLoopScrollView",
                             "MainWindowController", "DataController", "SoundManager", "GameManager",
                             "MapLevelManager", "StickBarrier", "PlayerManager", "Chest", "Gems", "EnemyMelee",
                             "MenuController", "CastlePanel", "EventPopupDone"})
        EXPECT_TRUE(readers.has(type)) << type;
}

// A second executable states how its table differs, by name.
TEST(ModuleTable, RowsAreRemovedAndAddedByName) {
    // A lambda without captures converts to the plain function pointer a row holds; ModuleTable
    // reads only names, so it is not called.
    void (*fn)(lua::LuaState&) = [](lua::LuaState&) {};
    const LuaModule shared[] = {{"engine", fn}, {"chat", fn}, {"assets", fn}};
    ModuleTable<LuaModule> t(shared);
    // From engine, chat, assets, remove leaves engine, assets; add appends preview; addAfter puts
    // inspector at index 1.
    t.remove("chat").add({"preview", fn}).addAfter("engine", {"inspector", fn});
    EXPECT_EQ(names(t.rows()), (std::vector<std::string>{"engine", "inspector", "assets", "preview"}));
    EXPECT_THROW(t.remove("chat"), std::invalid_argument) << "a row that is not there";
    EXPECT_THROW(t.add({"engine", fn}), std::invalid_argument) << "a row that is there already";
    // The new name passes the duplicate test, and the lookup of "missing" throws before the insert
    // runs.
    EXPECT_THROW(t.addAfter("missing", {"late", fn}), std::invalid_argument);
    EXPECT_EQ(names(t.rows()).size(), 4u) << "a refused edit changes nothing";
}

TEST(ModuleTable, ContentRowsAreEditedTheSameWay) {
    ModuleTable<content::ContentModule> t(sharedContentModules());
    t.remove("ombrel");
    EXPECT_EQ(
        names(t.rows()),
        (std::vector<std::string>{"uikit", "render", "media", "camera", "fx", "render features", "instancing",
                                  "util", "behavior", "announcement", "widgets", "physics2d", "actors",
                                  "scene", "battle", "chat ui", "minigame save", "minigame sound",
                                  "minigame play", "minigame menu"}));
}

} // namespace
} // namespace zq::app
