/*
 * Reads one support link out of a maintenance entry, checks its url against the policy, and
 * reports whether the link object was there.
 */
#include "resources/update/maintenance_link.h"

#include "platform/base/log.h"
#include "resources/update/json_text.h"
#include "resources/update/url_policy.h"

namespace zq {

bool ReadMaintenanceLink(const nlohmann::json& entry, const char* key, const UrlPolicy& policy,
                         std::string_view who, std::string& url, bool& show) {
    if (!entry.is_object()) return false;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_object()) return false;
    if (auto u = jsonTextAt(*it, "url")) {
        // An empty url skips the policy, so an entry can clear the link with ""; a null url counts
        // as absent and keeps the old one.
        if (u->empty() || policy.IsOpenable(*u)) url = *u;
        else {
            EngineLog::instance().error(std::string(who) + ": refused the \"" + key + "\" link (scheme \"" +
                                        UrlPolicy::SchemeOf(*u) + "\")");
            url.clear();
        }
    }
    // A value that is not a boolean, such as 1 or "true", leaves show as it was.
    if (auto o = it->find("open"); o != it->end() && o->is_boolean()) show = o->get<bool>();
    return true;
}

} // namespace zq
