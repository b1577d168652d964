#pragma once
#include "resources/assets/zq_res_type.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zq::ZqFw {

// The folder tables of the asset facade.
class ZqResConfig {
public:
    ZqResConfig() = delete;

    // Resource type -> content folder, in the order the table is filled.
    static const std::vector<std::pair<std::int32_t, std::string>>& dicResTypeName();
    // Lower-case folders of the older bundle path.
    static const std::vector<std::pair<std::int32_t, std::string>>& dicABFolderName();
    static constexpr const char* AB_SUFFIX = ".ab";

    // The folder of a type, or null for a type without one.
    static const std::string* FolderOf(std::int32_t type);
};

} // namespace zq::ZqFw
