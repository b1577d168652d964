#pragma once
#include "platform/net/http_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Which addresses from the server configuration the client acts on: content
// and CDN addresses must be https (http only when allowed), addresses the
// platform opens must have a scheme of the allow-list. A refused address is
// reported by the caller with one log line and not used.
class UrlPolicy {
public:
    UrlPolicy(std::vector<std::string> openableSchemes, bool allowHttpContent);

    // The scheme in lower case ("" when the text has none).
    static std::string SchemeOf(std::string_view url);
    bool IsOpenable(std::string_view url) const;
    bool IsContentAddress(std::string_view url) const;
    // The rule for every request of the chain and the content system,
    // redirects included: https only, or, where plain http is allowed, never
    // from https down to http.
    HttpSchemeRule ContentSchemes() const;
    // Has the platform open the page when its scheme is allowed; otherwise
    // (or for an empty address) one line naming who and what, and false.
    bool OpenPage(const std::string& url, std::string_view who, std::string_view what) const;

private:
    std::vector<std::string> openable_;
    bool allowHttpContent_;
};

} // namespace zq
