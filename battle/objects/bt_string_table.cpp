/*
 * Maps ids to texts in one table that lives in a resettable singleton.
 */
#include "battle/objects/bt_string_table.h"

#include "core/common/zq_singleton.h"

#include <stdexcept>
#include <unordered_map>

namespace zq {

namespace {
struct StringTable : ZqSingleton<StringTable> {
    std::unordered_map<std::uint32_t, std::string> mDict;
};
} // namespace

void BTStringTable::AddString(std::uint32_t id, std::string name) {
    // try_emplace leaves an existing entry untouched, which is how the first text survives the
    // error.
    auto [it, added] = StringTable::Instance().mDict.try_emplace(id, std::move(name));
    if (!added)
        throw std::invalid_argument("BTStringTable: id " + std::to_string(id) + " is already present");
}

// The reference lasts until Clear or a singleton reset; adding other ids does not move stored
// texts.
const std::string& BTStringTable::GetString(std::uint32_t id) {
    static const std::string kEmpty;
    if (id == 0) return kEmpty;
    const auto& dict = StringTable::Instance().mDict;
    auto it = dict.find(id);
    return it == dict.end() ? kEmpty : it->second;
}

void BTStringTable::Clear() { StringTable::Instance().mDict.clear(); }

} // namespace zq
