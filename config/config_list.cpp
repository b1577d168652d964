/*
 * Binds a list to the root of a table file and points caller-owned records at its rows, copying no
 * row data.
 */
#include "config/config_list.h"

namespace zq {

ConfigList ConfigList::GetRootAsList(CfgBuffer buffer) {
    ConfigList list;
    GetRootAsList(std::move(buffer), list);
    return list;
}

ConfigList& ConfigList::GetRootAsList(CfgBuffer buffer, ConfigList& obj) {
    if (!buffer) throw CfgError("no table file");
    if (buffer->size() < sizeof(flatbuffers::uoffset_t)) throw CfgError("the file is too short for a table");
    auto root = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buffer->data());
    // In a 16-byte file, root 15 passes and 16 throws. Without this check init would leave the
    // list unbound and Count would report 0.
    if (root >= buffer->size()) throw CfgError("the root offset points outside the file");
    obj.init(root, std::move(buffer));
    return obj;
}

int ConfigList::Count() const { return table_ && fb()->Cfg() ? static_cast<int>(fb()->Cfg()->size()) : 0; }

CfgBase* ConfigList::GetCfg(CfgBase& obj, int j) const {
    if (!table_ || !fb()->Cfg() || !cfg_detail::inRange(fb()->Cfg()->size(), j)) return nullptr;
    // The record takes its own share of the buffer, so it stays readable after the list is gone.
    obj.bindTable(buffer_, fb()->Cfg()->Get(static_cast<flatbuffers::uoffset_t>(j)));
    return &obj;
}

} // namespace zq
