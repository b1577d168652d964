/*
 * Loads the configuration tables from their files and serves lookups in them by record type and
 * id. Init reads each listed file and passes its bytes to InitConfigFile, which verifies them,
 * binds and parses one record per row, sorts the records by id and stores the finished table in a
 * map keyed by type. Lookups reach a table through cached pointers, either the last type asked for
 * or one slot per listed type, and then use binary search on the sorted ids. Whatever changes the
 * map has to call forgetTables first, because those caches point into it.
 */
#include "core/config/zq_cfg_mgr.h"

#include "config/buff_cfgs.h"
#include "config/config_factory.h"
#include "config/config_list.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/skill_cfgs.h"
#include "config/sound_device_cfgs.h"
#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "resources/files/file_utils.h"

#include <algorithm>
#include <numeric>

namespace zq {

namespace {

// Loading already parses each row, so for a stored record this normally only tests the flag.
void parseIfNeeded(CfgBase& cfg) {
    if (!cfg.HasParsed) ZqCfgMgr::ParseCfgBase(cfg);
}

} // namespace

ZqCfgMgr& ZqCfgMgr::instance() { return ZqSingleton<ZqCfgMgr>::Instance(); }

// The order matters twice: Init loads in it, and a type's position is its slot number in slots_.
// The list is never changed after it is built, so slot numbers stay valid.
const std::vector<ZqCfgMgr::ConfigFile>& ZqCfgMgr::ConfigFiles() {
    static const std::vector<ConfigFile> files{
        {typeid(HeroCfg), "Hero"},
        {typeid(EffectCfg), "Effect"},
        {typeid(ModelCfg), "Model"},
        {typeid(SkillCfg), "Skill"},
        {typeid(SoundCfg), "Sound"},
        {typeid(SkillViewCfg), "SkillView"},
        {typeid(SkillEffectCfg), "SkillEffect"},
        {typeid(CameraShakeCfg), "CameraShake"},
        {typeid(BuffCfg), "Buff"},
        {typeid(BuffEffectCfg), "BuffEffect"},
        {typeid(BuffViewCfg), "BuffView"},
        {typeid(BattleTextCfg), "BattleText"},
        {typeid(BattleSceneNodeCfg), "BattleSceneNode"},
        {typeid(DeviceCfg), "Device"},
        {typeid(Sound2LangCodeCfg), "Sound2LangCode"},
    };
    return files;
}

void ZqCfgMgr::Init() {
    // The original loader skipped a broken table without a word, which hid
    // broken content; one line per table says which and why. Content without
    // any table (a package of scripts only) gets one line for all of them.
    std::vector<std::string> skipped;
    std::size_t missing = 0;
    for (const auto& file : ConfigFiles()) {
        const std::string path = ConfigPath(file.name);
        try {
            auto bytes = FileUtils::LoadBytesFromFileSync(path);
            if (!bytes) {
                ++missing;
                // Thrown only to reach the catch below, so that a missing file is reported in the
                // same form as a broken one.
                throw CfgError("the file is missing");
            }
            InitConfigFile(file.type, std::move(*bytes), path);
        } catch (const std::exception& e) {
            // Collected instead of logged at once, because only after the loop is it known whether
            // all files were missing and one line replaces them.
            skipped.push_back("ZqCfgMgr: table \"" + path + "\" skipped: " + e.what());
        }
    }
    auto& log = EngineLog::instance();
    if (missing == ConfigFiles().size()) {
        log.error("ZqCfgMgr: no Config/ folder with tables, neither in the package " +
                  FileUtils::PackagedFolder() + " nor in the update folder " + FileUtils::UpdateFolder() +
                  ": no table is loaded");
        return;
    }
    for (const auto& line : skipped) log.error(line);
}

void ZqCfgMgr::InitConfigFile(std::type_index type, std::vector<std::uint8_t> bytes,
                              const std::string& fileName) {
    // Asking for zero rows tests whether the factory knows the type without creating a record.
    if (!ConfigFactory::CreateCfgByType(type, 0))
        throw CfgError(ConfigFactory::TypeName(type) + " is not a table row type");
    // Verified before any record is bound, so no accessor can read outside.
    if (!ConfigFactory::VerifyCfgFile(type, bytes))
        throw CfgError("not a well-formed " + ConfigFactory::TypeName(type) + " table file");
    auto buffer = std::make_shared<const CfgBytes>(std::move(bytes));
    ConfigList list = ConfigList::GetRootAsList(buffer);
    const int n = list.Count();
    // The factory makes n unbound records; the loop then binds record j to row j of the file. A
    // parse that throws leaves the function before anything is stored, so an earlier table
    // survives.
    CfgList records = *ConfigFactory::CreateCfgByType(type, n);
    for (int j = 0; j < n; ++j) {
        list.GetCfg(*records[static_cast<std::size_t>(j)], j);
        parseIfNeeded(*records[static_cast<std::size_t>(j)]);
    }

    // Ascending id; rows with the same id stay in file order, and only the
    // first of them is kept.
    std::vector<std::size_t> order(records.size());
    // Sorts row numbers rather than records. For the ids 5, 3, 5, 9, 3, 5 the stable sort gives
    // the rows 1, 4, 0, 2, 5, 3, so the first row seen for each id is the earliest in the file.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return records[a]->Id() < records[b]->Id(); });
    Table table;
    auto sorted = std::make_shared<CfgList>();
    sorted->reserve(records.size());
    table.index.reserve(records.size());
    std::vector<std::int32_t> repeatedIds;
    for (std::size_t k : order) {
        std::int32_t id = records[k]->Id();
        // After sorting, equal ids are neighbours, so comparing with the last kept row finds every
        // repeat. The check on repeatedIds names an id once, however many extra rows it has.
        if (!table.index.empty() && table.index.back().id == id) {
            if (repeatedIds.empty() || repeatedIds.back() != id) repeatedIds.push_back(id);
            continue;
        }
        // Index and list grow together, so position k means the same record in both. The raw
        // pointer stays valid because the list owns the record.
        table.index.push_back({id, records[k]->Position(), records[k].get()});
        sorted->push_back(records[k]);
    }
    if (!repeatedIds.empty()) {
        std::string repeated;
        for (auto id : repeatedIds) repeated += (repeated.empty() ? "" : ", ") + std::to_string(id);
        EngineLog::instance().error("ZqCfgMgr: table \"" + fileName + "\" repeats the id " + repeated +
                                    "; only the first row of each is kept");
    }
    table.records = std::move(sorted);
    table.bytes = buffer->data();
    ZqCfgMgr& self = instance();
    // Needed even for a type loaded for the first time: find also remembers that a type had no
    // table, and would go on answering null.
    self.forgetTables();
    self.dicAllConfig_[type] = std::move(table);
}

void ZqCfgMgr::Destroy() {
    ZqCfgMgr& self = instance();
    // Must happen along with the clear, or the caches would keep pointers to destroyed tables.
    self.forgetTables();
    self.dicAllConfig_.clear();
}

void ZqCfgMgr::forgetTables() {
    lastType_.reset();
    lastTable_ = nullptr;
    // Null marks a slot as not filled; the next typed lookup then goes through fillSlot.
    slots_.assign(ConfigFiles().size(), nullptr);
}

std::size_t ZqCfgMgr::slotIn(const std::vector<ConfigFile>& files, std::type_index type) {
    for (std::size_t k = 0; k < files.size(); ++k)
        if (files[k].type == type) return k;
    // Larger than any slot number, so an unlisted type fails the range checks and is looked up in
    // the map each time.
    return std::string::npos;
}

// The slow path of the typed lookups. A null result is stored too, but tableOf treats null as
// unfilled and asks again, so a missing table is never cached there.
const ZqCfgMgr::Table* ZqCfgMgr::fillSlot(std::size_t slot, std::type_index type) {
    const Table* t = findAndRemember(type);
    if (slot < ConfigFiles().size()) {
        // The slots are still empty if a lookup comes before the first table change.
        if (slots_.size() != ConfigFiles().size()) slots_.assign(ConfigFiles().size(), nullptr);
        slots_[slot] = t;
    }
    return t;
}

void ZqCfgMgr::ParseCfgBase(CfgBase& cfg) {
    cfg.ParseSelfClass();
    // Set only after the parse returned, so a record whose parse throws still counts as unparsed.
    cfg.HasParsed = true;
}

const ZqCfgMgr::Table* ZqCfgMgr::findAndRemember(std::type_index type) const {
    auto it = dicAllConfig_.find(type);
    lastType_ = type;
    // Pointers to elements of an unordered_map survive a rehash, so this one holds until its table
    // is replaced or removed. A miss is remembered as null.
    lastTable_ = it == dicAllConfig_.end() ? nullptr : &it->second;
    return lastTable_;
}

std::shared_ptr<const ZqCfgMgr::CfgList> ZqCfgMgr::GetConfig(std::type_index type) {
    const Table* t = instance().find(type);
    if (!t) return nullptr;
    for (auto& r : *t->records) parseIfNeeded(*r);
    // Hands out the stored list without copying it; a caller that holds it keeps the old list
    // alive after a replacement.
    return t->records;
}

std::optional<ZqCfgMgr::CfgList> ZqCfgMgr::GetConfigsByType(std::type_index type) {
    auto list = GetConfig(type);
    if (!list) return std::nullopt;
    // Copies the list but not the records, so the caller may reorder or trim it without affecting
    // the table.
    return *list;
}

std::shared_ptr<CfgBase> ZqCfgMgr::GetConfigById(std::type_index type, std::int32_t id) {
    const Table* t = instance().find(type);
    if (!t) return nullptr;
    const std::size_t k = t->lowerBound(id);
    // The search gives the place where the id would be. With the ids 3, 5, 9, asking for 4 gives
    // position 1, which holds 5, so nothing is found; asking for 10 gives 3, the size, which has
    // to be ruled out before the index is read.
    if (k == t->index.size() || t->index[k].id != id) return nullptr;
    const auto& record = (*t->records)[k];
    parseIfNeeded(*record);
    return record;
}

ZqCfgMgr::CfgList ZqCfgMgr::GetCfgItemListByStartIndex(std::type_index type, std::int32_t start_index) {
    const Table* t = instance().find(type);
    if (!t) throw CfgError("the table of " + ConfigFactory::TypeName(type) + " is not loaded");
    CfgList out;
    // Wider than the ids, so that stepping past the largest 32-bit id does not overflow.
    std::int64_t wanted = start_index;
    for (std::size_t k = t->lowerBound(start_index); k < t->index.size(); ++k) {
        const auto& record = (*t->records)[k];
        parseIfNeeded(*record);
        // Also covers a missing start: asking for 9 when the next id is 10 stops at the first row
        // and returns an empty list.
        if (t->index[k].id != wanted) break;
        out.push_back(record);
        ++wanted;
    }
    return out;
}

} // namespace zq
