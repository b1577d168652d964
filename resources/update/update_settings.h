#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Settings of the build for the start-up chain, read from
// "Settings/update_settings.json" in the packaged content; absent keys keep
// these defaults. The SDK keys are never logged.
struct UpdateSettings {
    // Ask for consent before the plug-ins start. Off restores the order of a
    // build that has the player's consent from elsewhere: no panels, the
    // plug-ins at once.
    bool consentBeforePlugins = true;
    // Content and CDN addresses must be https unless this is set (the local
    // CDN of the tests and the demo speaks http).
    bool allowHttpContent = false;
    // Refuse the Lua and configuration archives whose hash text is a version
    // tag rather than their SHA-256 digest (for a CDN that always publishes
    // digests); off, a tag is taken as the version and the archive is
    // unpacked unverified, with one log line.
    bool requireArchiveDigest = false;
    // Schemes of the addresses from the server configuration that the
    // platform may open (update page, maintenance buttons).
    std::vector<std::string> openableSchemes = {"http", "https", "market", "itms-apps"};
    // Seconds of real time the entry file and the server configuration may take.
    double configTimeoutSeconds = 10;
    // Seconds of real time a speed-test candidate may take before it is given up.
    double speedTestTimeoutSeconds = 10;
    // Seconds of real time one client-id request may go unanswered; 0 waits forever.
    double idTimeoutSeconds = 30;
    // Green mode's built-in login server and CDN configuration folder.
    std::string greenModeServerAddress;
    std::string greenModeCdnAddress;
    // The agreement pages (publisher's and the other entity's).
    std::string userAgreementUrl, privacyPolicyUrl, childPolicyUrl;
    std::string otherUserAgreementUrl, otherPrivacyPolicyUrl, otherChildPolicyUrl;
    // Customer-service SDK and performance agent.
    std::string supportAppKey, supportDomain, supportAppId, perfAppId;
    // The code that opens the loading screen's hidden server switch for
    // testers. Empty (the default build) keeps the switch shut.
    std::string testerAccessCode;
    // The older per-file update server (ZqVersionMgr), ending in "/".
    std::string perFileDownloadUrl = "https://res.invalid/px3d/yolt/2020030201/";

    // Throws std::invalid_argument for text that is not a JSON object or has
    // a value of the wrong kind.
    static UpdateSettings FromJson(std::string_view text);
    // The package's file; the defaults (and one error line) when it is there
    // but unreadable.
    static UpdateSettings LoadFromPackage();
};

} // namespace zq
