#pragma once
// The chat window's packaged layout as a built-in template under a packaged
// folder, for the tests and the benchmark. Built-in templates have no content
// system behind them, so the copy leaves out the asset fields (sprites, the
// labels' sprite asset, the dependencies).
#include "platform/testing/test_files.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zq::parlo::testing {

inline void stripAssets(nlohmann::json& j) {
    if (j.is_object()) {
        j.erase("sprite");
        j.erase("spriteAsset");
        j.erase("dependencies");
        for (auto& [k, v] : j.items()) stripAssets(v);
    } else if (j.is_array()) {
        for (auto& v : j) stripAssets(v);
    }
}

// Writes <packaged>/Resources/UI/chat_window.prefab.json from the source
// content's layout; throws when that is missing.
inline void writePackagedLayout(const std::filesystem::path& sourceContent, const std::filesystem::path& packaged) {
    std::ifstream in(sourceContent / "Assets/UI/chat_window.prefab.json");
    if (!in) throw std::runtime_error("the packaged chat window layout is missing");
    nlohmann::json j = nlohmann::json::parse(in);
    stripAssets(j);
    test_support::writeText(packaged / "Resources/UI/chat_window.prefab.json", j.dump());
}

} // namespace zq::parlo::testing
