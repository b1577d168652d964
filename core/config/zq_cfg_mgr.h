#pragma once
#include "config/cfg_base.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zq {

// Loads the fifteen presentation tables at start-up and answers lookups by
// record type and id. A static facade over its single instance; main thread
// only. Records are shared: one handed out stays valid (with its file's
// bytes) after the table is replaced or destroyed.
class ZqCfgMgr {
public:
    using CfgList = std::vector<std::shared_ptr<CfgBase>>;
    struct ConfigFile {
        std::type_index type;
        std::string name;
    };

    ZqCfgMgr() = default;

    // The table list in loading order; table `name` is read from
    // "Config/" + name + ".bin" (update folder first, then the package).
    static const std::vector<ConfigFile>& ConfigFiles();
    static std::string ConfigPath(const std::string& name) { return "Config/" + name + ".bin"; }

    // Loads every table of the list. A table whose file is missing or fails
    // is skipped with one engine error line naming the file and the reason;
    // a table loaded before keeps its earlier contents.
    static void Init();
    // Builds one table from a file's bytes and stores it under the type,
    // replacing an earlier one. Throws CfgError (and stores nothing) when the
    // type is not a loaded row type, the bytes are not a well-formed table
    // file of it, or a row fails its parse step. Rows that repeat an id are
    // dropped after the first one (file order), with one engine error line.
    static void InitConfigFile(std::type_index type, std::vector<std::uint8_t> bytes,
                               const std::string& fileName = "table file");
    static void Destroy();
    static void PostInit() {}
    static void ParseCfgBase(CfgBase& cfg);

    // The table's records in ascending id order; none when not loaded.
    static std::shared_ptr<const CfgList> GetConfig(std::type_index type);
    // A new list of the same records; none when not loaded.
    static std::optional<CfgList> GetConfigsByType(std::type_index type);
    static std::shared_ptr<CfgBase> GetConfigById(std::type_index type, std::int32_t id);
    // The records start_index, start_index + 1, ... up to the first missing
    // id (empty when start_index is missing). Throws CfgError when the table
    // is not loaded.
    static CfgList GetCfgItemListByStartIndex(std::type_index type, std::int32_t start_index);

    template <class T>
    static std::shared_ptr<const CfgList> GetConfig() {
        return GetConfig(typeid(T));
    }
    template <class T>
    static std::int32_t GetConfigCount() {
        auto list = GetConfig(typeid(T));
        return list ? static_cast<std::int32_t>(list->size()) : 0;
    }
    // Throws CfgError when the stored record is not a T.
    template <class T>
    static std::shared_ptr<T> GetConfigById(std::int32_t id, bool ignoreWarning = false) {
        (void)ignoreWarning;
        auto record = GetConfigById(typeid(T), id);
        if (!record) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(record);
        if (!typed) throw CfgError("the record " + std::to_string(id) + " is not of the asked type");
        return typed;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetCfgItemListByStartIndex(std::int32_t start_index) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& r : GetCfgItemListByStartIndex(typeid(T), start_index))
            out.push_back(std::static_pointer_cast<T>(r));
        return out;
    }

private:
    struct Table {
        std::vector<std::int32_t> ids; // ascending, beside the records for a compact search
        std::shared_ptr<const CfgList> records;
    };
    static ZqCfgMgr& instance();
    const Table* find(std::type_index type) const;

    std::unordered_map<std::type_index, Table> dicAllConfig_;
};

} // namespace zq
