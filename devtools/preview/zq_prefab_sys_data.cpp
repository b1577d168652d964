/*
 * Keeps values in one JSON object under the code's decimal text, so 1001 is stored as "1001";
 * reads hand out copies.
 */
#include "devtools/preview/zq_prefab_sys_data.h"

namespace zq {

std::optional<nlohmann::json> ZqPrefabSysData::Get(std::int32_t code) const {
    auto it = AllData.find(std::to_string(code));
    if (it == AllData.end()) return std::nullopt;
    return *it;
}

std::optional<std::string> ZqPrefabSysData::GetText(std::int32_t code) const {
    auto v = Get(code);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

void ZqPrefabSysData::Set(std::int32_t code, nlohmann::json value) {
    // AllData is public and may hold another JSON type, on which a text key would throw.
    if (!AllData.is_object()) AllData = nlohmann::json::object();
    AllData[std::to_string(code)] = std::move(value);
}

} // namespace zq
