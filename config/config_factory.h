#pragma once
#include "config/cfg_base.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace zq {

// Makes the empty record objects of the fifteen loaded row types, and knows
// their names and how to check a table file of each.
class ConfigFactory {
public:
    using CfgList = std::vector<std::shared_ptr<CfgBase>>;

    ConfigFactory() = delete;

    // `count` new, unbound records of the row type (ModelCfg unparsed, the
    // others parsed); none for any other type, CfgBase included, and for a
    // negative count.
    static std::optional<CfgList> CreateCfgByType(std::type_index type, int count);
    template <class T>
    static std::optional<CfgList> CreateCfgByType(int count) {
        return CreateCfgByType(typeid(T), count);
    }

    // Whether the bytes are a well-formed table file of that row type:
    // every offset, length, string and nested row inside the bytes. False
    // for an unknown type.
    static bool VerifyCfgFile(std::type_index type, const CfgBytes& bytes);

    // The row type's class name ("ModelCfg"), and back; for the scripts.
    static std::optional<std::type_index> TypeByName(std::string_view name);
    static std::string TypeName(std::type_index type);
};

} // namespace zq
