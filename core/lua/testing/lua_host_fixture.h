#pragma once
#include "core/lua/lua_module.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zq {
class GameObject;
class LuaManager;
} // namespace zq

namespace zq::test_support {

// A Lua host on "main" as the game scene sets it up. The install lives in a
// fresh temporary folder (persistent/ and package/); the scripts report
// through the bus: event 9900 records its text, 9901 its text and the frame.
class LuaHostFixture : public ::testing::Test {
protected:
    LuaHostFixture(const std::string& prefix, std::span<const LuaModule> modules);

    void SetUp() override;
    void TearDown() override;

    // Scripts are stored scrambled, as delivered.
    void script(const std::filesystem::path& base, const std::string& rel, std::string text);
    std::filesystem::path package() const { return root / "package"; }
    std::filesystem::path update() const { return root / "persistent" / "AB_Android"; }
    // "main" with the module list and a host, after one frame.
    LuaManager& startHost();

    std::span<const LuaModule> modules;
    Engine engine;
    TempDir tmp;
    const std::filesystem::path& root = tmp.path();
    GameObject* main = nullptr;
    std::vector<std::string> events;
};

} // namespace zq::test_support
