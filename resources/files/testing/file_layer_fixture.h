#pragma once
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zq::test_support {

// The file layer over a fresh temporary install: persistent/ holding the
// update folder (AB_Android/Lua) and package/ holding Lua/ui, with the
// script key the client ships.
class FileLayerFixture : public ::testing::Test {
protected:
    explicit FileLayerFixture(const std::string& prefix) : tmp(prefix) {}

    void SetUp() override;

    // Replaces the file with this text, making its folder when missing.
    void put(const std::filesystem::path& p, std::string_view content);
    std::filesystem::path update() const { return root / "persistent" / "AB_Android"; }
    std::filesystem::path package() const { return root / "package"; }

    Engine engine;
    TempDir tmp;
    const std::filesystem::path& root = tmp.path();
};

} // namespace zq::test_support
