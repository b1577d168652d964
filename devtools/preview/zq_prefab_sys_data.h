#pragma once
#include "core/common/zq_singleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace zq {

// The values the preview's commands deliver, by integer code, for the
// content-update controller: one JSON object whose member names are the
// codes' decimal texts. Main thread only.
class ZqPrefabSysData : public ZqSingleton<ZqPrefabSysData> {
public:
    static constexpr std::int32_t CODE_targetIp = 1001;             // the desktop tool's host (text)
    static constexpr std::int32_t CODE_targetCatalogVersion = 1002; // the catalog version (text)

    nlohmann::json AllData = nlohmann::json::object();

    // The stored value, or none for a code never written.
    std::optional<nlohmann::json> Get(std::int32_t code) const;
    // The stored text, or none for a code never written or holding no text.
    std::optional<std::string> GetText(std::int32_t code) const;
    // Adds or replaces.
    void Set(std::int32_t code, nlohmann::json value);
};

} // namespace zq
