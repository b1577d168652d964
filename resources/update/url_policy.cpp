/*
 * Decides from an address's text whether it may be opened as a page or used for content. Both
 * checks start from SchemeOf, whose empty result means no valid scheme and leads to refusal.
 * OpenPage applies IsOpenable itself and logs a refusal, whereas IsContentAddress only returns its
 * verdict.
 */
#include "resources/update/url_policy.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <algorithm>
#include <cctype>

namespace zq {

// The list is lower-cased once here because IsOpenable compares it exactly with SchemeOf's
// lower-case result; an entry "HTTPS" would otherwise never match.
UrlPolicy::UrlPolicy(std::vector<std::string> openableSchemes, bool allowHttpContent)
    : openable_(std::move(openableSchemes)), allowHttpContent_(allowHttpContent) {
    for (auto& s : openable_)
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string UrlPolicy::SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool UrlPolicy::IsOpenable(std::string_view url) const {
    std::string s = SchemeOf(url);
    if (s.empty()) return false;
    // Web addresses need "//" after the colon, so "https:page" is refused, while other listed
    // schemes may go without, as in "market:x".
    if ((s == "http" || s == "https") && !url.substr(s.size() + 1).starts_with("//")) return false;
    return std::find(openable_.begin(), openable_.end(), s) != openable_.end();
}

bool UrlPolicy::IsContentAddress(std::string_view url) const {
    std::string s = SchemeOf(url);
    if (s != "https" && !(s == "http" && allowHttpContent_)) return false;
    auto rest = url.substr(s.size() + 1);
    // A host must follow; characters that would end or split the address are refused.
    if (!rest.starts_with("//") || rest.size() <= 2 || rest[2] == '/') return false;
    // The unsigned cast keeps bytes above 127 from turning negative and being refused along with
    // spaces and control characters.
    return std::none_of(rest.begin(), rest.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\\'; });
}

HttpSchemeRule UrlPolicy::ContentSchemes() const {
    return allowHttpContent_ ? HttpSchemeRule::NoDowngrade : HttpSchemeRule::HttpsOnly;
}

bool UrlPolicy::OpenPage(const std::string& url, std::string_view who, std::string_view what) const {
    if (url.empty()) {
        EngineLog::instance().error(std::string(who) + ": no " + std::string(what) + " to open");
        return false;
    }
    // Addresses from the server configuration or the scripts: checked where they are opened.
    if (!IsOpenable(url)) {
        // Only the scheme is logged, which keeps the rest of the address out of the log.
        EngineLog::instance().error(std::string(who) + ": refused the " + std::string(what) + " (scheme \"" +
                                    SchemeOf(url) + "\")");
        return false;
    }
    Engine::current().application().openedUrls.push_back(url);
    return true;
}

} // namespace zq
