#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace zq {

class UrlPolicy;

// Copies the support link entry[key] = {"url": ..., "open": bool} into url and
// show, shared by the update controllers' UpdateServerMaintenanceInfo: an
// absent "url" or "open" keeps its field; a url the policy may not open is
// refused with one line (who names the caller) and cleared. False, nothing
// changed, when the entry has no such object.
bool ReadMaintenanceLink(const nlohmann::json& entry, const char* key, const UrlPolicy& policy,
                         std::string_view who, std::string& url, bool& show);

} // namespace zq
