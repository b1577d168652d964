#pragma once
#include <string>
#include <utility>
#include <vector>

namespace zq {

// The built-in sub-package table: which resources each system of the game
// needs, by download group. Nothing in the client reads it; the groups that
// are downloaded come from the system configuration.
class SysFuncsUpdateOrderCofig {
public:
    using Names = std::vector<std::string>;
    // System key -> resource names, in the table's order.
    using SystemTable = std::vector<std::pair<std::string, Names>>;

    // Group ("A1", "A2", "B", "C") -> its systems.
    static const std::vector<std::pair<std::string, SystemTable>>& subpackageTacticsConfig();
    // Every system key -> its resource names.
    static const SystemTable& sysConfig();
};

} // namespace zq
