#pragma once
#include "config/cfg_base.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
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
    // The record itself, for C++ callers on a hot path: no shared copy is
    // made. The pointer stays valid until the table is replaced or destroyed;
    // hold GetConfigById's shared record to keep one longer.
    static CfgBase* FindConfigById(std::type_index type, std::int32_t id) {
        const Table* t = instance().find(type);
        return t ? t->recordOf(id) : nullptr;
    }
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
    // As FindConfigById, typed; the table is reached through T's own slot,
    // without hashing the type. Throws CfgError when the stored record is not a T.
    template <class T>
    static T* FindConfigById(std::int32_t id) {
        const Table* t = tableOf<T>();
        if (!t) return nullptr;
        CfgBase* record = t->recordOf(id);
        if (!record) return nullptr;
        // Every row of a table is made by one factory entry, of exactly T:
        // the exact match spares dynamic_cast's walk over the bases.
        if (typeid(*record) == typeid(T)) return static_cast<T*>(record);
        if (auto* typed = dynamic_cast<T*>(record)) return typed;
        throw CfgError("the record " + std::to_string(id) + " is not of the asked type");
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
        // Ascending id, each beside its record and where its row sits in the
        // table file: the search's last step reads both from the line it
        // found the id in, and the row is fetched beside the record rather
        // than after it (a caller reads a field next).
        struct Row {
            std::int32_t id;
            std::uint32_t position;
            CfgBase* record;
        };
        std::vector<Row> index;
        std::shared_ptr<const CfgList> records; // in the same order
        const std::uint8_t* bytes = nullptr;    // the table file's, held by every record

        // The first row whose id is not below `id`. Without branches on the
        // comparisons (random ids would mispredict every other one), and with
        // both halves' next probes asked for ahead, so that a large table's
        // cache misses overlap instead of following one another.
        std::size_t lowerBound(std::int32_t id) const {
            std::size_t n = index.size();
            if (n == 0) return 0;
            const Row* base = index.data();
            while (n > 1) {
                const std::size_t half = n / 2;
                __builtin_prefetch(base + half / 2);
                __builtin_prefetch(base + half + half / 2);
                base = base[half].id < id ? base + half : base;
                n -= half;
            }
            return static_cast<std::size_t>(base - index.data()) + (base->id < id ? 1 : 0);
        }
        CfgBase* recordOf(std::int32_t id) const {
            const std::size_t k = lowerBound(id);
            if (k == index.size() || index[k].id != id) return nullptr;
            __builtin_prefetch(bytes + index[k].position);
            CfgBase* record = index[k].record;
            if (!record->HasParsed) ParseCfgBase(*record);
            return record;
        }
    };
    static ZqCfgMgr& instance();
    // The table of a type, through the last one found: lookups come in runs
    // of one type, and comparing two type_index of the same type compares
    // two pointers where hashing reads the whole mangled name.
    const Table* find(std::type_index type) const {
        if (lastType_ && *lastType_ == type) return lastTable_;
        return findAndRemember(type);
    }
    const Table* findAndRemember(std::type_index type) const;
    // The typed lookups' slot: T's place in ConfigFiles(), found once per T
    // (npos for a type that is not listed, which the lookups then hash).
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = slotIn(ConfigFiles(), typeid(T));
        return slot;
    }
    static std::size_t slotIn(const std::vector<ConfigFile>& files, std::type_index type);
    template <class T>
    static const Table* tableOf() {
        ZqCfgMgr& self = instance();
        const std::size_t slot = slotOf<T>();
        if (slot < self.slots_.size() && self.slots_[slot]) return self.slots_[slot];
        return self.fillSlot(slot, typeid(T));
    }
    const Table* fillSlot(std::size_t slot, std::type_index type);
    // Every table pointer kept above is dropped when a table comes or goes.
    void forgetTables();

    std::unordered_map<std::type_index, Table> dicAllConfig_;
    mutable std::optional<std::type_index> lastType_;
    mutable const Table* lastTable_ = nullptr;
    std::vector<const Table*> slots_;
};

} // namespace zq
