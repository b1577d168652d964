#pragma once
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zq::content {
class ContentSystem;
class DataAsset;
} // namespace zq::content

namespace zq::minigame {

struct LevelConfig;

// The level list as authored: a data asset of the type "LevelConfig" whose
// fields are {"lstAllLevel": [template addresses, in play order],
// "levelSkips": [indices]} (docs/CONTENT.md).
class LevelConfigLoader {
public:
    static constexpr const char* kType = "LevelConfig";

    // The skips, with room for one template per address; the addresses in
    // play order go to `addresses`. Throws std::runtime_error for fields of
    // another shape.
    static std::shared_ptr<LevelConfig> parse(const nlohmann::json& fields, std::vector<std::string>& addresses);
    // The same from a data asset, whose type must be "LevelConfig".
    static std::shared_ptr<LevelConfig> parse(const content::DataAsset& data, std::vector<std::string>& addresses);
    // The list at `address` with its templates, loaded through the content
    // system to the end; null with the reason in `error` when the asset or a
    // template fails to load.
    static std::shared_ptr<LevelConfig> load(content::ContentSystem& content, const std::string& address,
                                             std::string& error);
};

} // namespace zq::minigame
