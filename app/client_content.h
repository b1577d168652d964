#pragma once
#include "platform/content/content_system.h"
#include "platform/net/http_settings.h"

#include <memory>
#include <string>

namespace zq {
class HttpClient;
}

namespace zq::app {

// The client's content system over the packaged catalog ("<package>/Content")
// with its cache in persistent storage ("<persistent>/content"), made current
// and initialised before the scripts start, so that their first loads find
// their addresses. A package without a catalog still gets a system (loads
// fail with their callbacks) and one warning line. With an HTTP client
// (which must outlive the system), remote catalogs and bundles come through it.
std::unique_ptr<content::ContentSystem> startPackagedContent(const std::string& packageDir,
                                                             const std::string& persistentDir,
                                                             HttpClient* remote = nullptr);

// The content system's HTTP settings: the build's scheme rule for content
// (https only unless plain http is allowed, never down from https on a redirect).
HttpSettings contentHttpSettings();

} // namespace zq::app
