/*
 * Reads the CDN entry file and the server configuration from parsed JSON, choosing entries by
 * exact key with "default" as the fallback. Channel and ReadPlatform work alike: find the table,
 * choose the entry, check that it is an object, then take its values as text and parse the numbers
 * from that text. Required values that are missing or malformed leave as an UpdateFileError, while
 * optional ones keep a default. The returned entries point into the caller's JSON, so that
 * document must outlive them.
 */
#include "resources/update/server_config.h"

#include "resources/update/decimal_text.h"
#include "resources/update/json_text.h"
#include "resources/update/update_file_error.h"

namespace zq {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(std::string_view where, std::string_view what) {
    throw UpdateFileError("the server configuration: " + std::string(where) + " " + std::string(what));
}

const json& objectAt(const json& obj, std::string_view key, std::string_view where) {
    // On a JSON value that is not an object, find gives end(), so a parent of the wrong type is
    // reported as a missing key.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) fail(where, "lacks \"" + std::string(key) + "\"");
    if (!it->is_object()) fail(where, "has \"" + std::string(key) + "\" that is not an object");
    return *it;
}

std::string textAt(const json& obj, std::string_view key, std::string_view where) {
    auto t = jsonTextAt(obj, key);
    if (!t) fail(where, "lacks \"" + std::string(key) + "\"");
    return *t;
}

// obj[key], else obj["default"].
const json& byKeyOrDefault(const json& obj, std::string_view key, std::string_view where) {
    // The presence of the key decides: a null entry is returned as it stands and does not fall
    // through to "default", so callers that need an object test for it afterwards.
    if (auto it = obj.find(key); it != obj.end()) return *it;
    if (auto it = obj.find("default"); it != obj.end()) return *it;
    fail(where, "has neither \"" + std::string(key) + "\" nor \"default\"");
}

} // namespace

std::string ServerConfig::EntryFileNameFor(const json& entryFile, std::string_view appVersion) {
    const json* v = nullptr;
    if (auto it = entryFile.find(appVersion); it != entryFile.end()) v = &*it;
    else if (auto d = entryFile.find("default"); d != entryFile.end()) v = &*d;
    // A version key holding null ends here too, because "default" is consulted only when the
    // version key is absent.
    if (!v || v->is_null())
        throw UpdateFileError("the CDN entry file has neither the version nor \"default\"");
    return jsonTextOf(*v);
}

std::string ServerConfig::DefaultServerAddress(const json& config) {
    return textAt(config, "server_address", "top level");
}

const json* ServerConfig::Platform(const json& config) {
    auto it = config.find("android");
    // An explicit null counts as absent; any other value that is not an object is an error.
    if (it == config.end() || it->is_null()) return nullptr;
    if (!it->is_object()) fail("top level", "has \"android\" that is not an object");
    return &*it;
}

ChannelEntry ServerConfig::Channel(const json& config, std::string_view clientId,
                                   std::string_view appVersion) {
    const json& channels = objectAt(config, "channel_config", "top level");
    const json& entry = byKeyOrDefault(channels, clientId, "channel_config");
    if (!entry.is_object()) fail("channel_config", "has a channel entry that is not an object");
    ChannelEntry c;
    c.json = &entry;
    auto stop = parseDecimalInt32(textAt(entry, "is_stop", "the channel entry"));
    if (!stop) fail("the channel entry", "has \"is_stop\" that is not an integer");
    // Any integer other than 1 leaves the channel open, so "0" and "2" mean the same here.
    c.isStop = *stop == 1;
    // Comparing optionals makes an absent key false without a separate test.
    c.showDownloadNotice = jsonTextAt(entry, "show_download_notice") == std::optional<std::string>("1");
    c.lbPreDownload = jsonTextAt(entry, "lb_pre_download") == std::optional<std::string>("1");
    if (auto it = entry.find("server_address"); it != entry.end() && !it->is_null()) {
        if (!it->is_object()) fail("the channel entry", "has \"server_address\" that is not an object");
        // A channel that has its own address table must cover this version or give a "default";
        // otherwise this throws instead of leaving serverAddress unset.
        c.serverAddress = jsonTextOf(byKeyOrDefault(*it, appVersion, "the channel's server_address"));
    }
    return c;
}

PlatformEntry ServerConfig::ReadPlatform(const json& platform, std::string_view appVersion,
                                         std::string_view channelId, std::string_view clientId) {
    PlatformEntry p;
    p.appVersion = textAt(platform, "app_version", "android");
    p.minAppVersion = textAt(platform, "app_min_version", "android");
    p.updateNotice = jsonTextAt(platform, "update_notice").value_or("");
    const json& versions = objectAt(platform, "version_config", "android");
    const json& entry = byKeyOrDefault(versions, appVersion, "version_config");
    if (!entry.is_object()) fail("version_config", "has a version entry that is not an object");
    p.versionEntry = &entry;
    // Without "update_mode" the member's initial value 1 stays.
    if (auto mode = jsonTextAt(entry, "update_mode")) {
        auto v = parseDecimalInt32(*mode);
        if (!v) fail("the version entry", "has \"update_mode\" that is not an integer");
        p.updateMode = *v;
    }
    p.resVersion = textAt(entry, "res_version", "the version entry");
    auto urls = entry.find("addressable_urls");
    if (urls == entry.end() || !urls->is_array() || urls->empty())
        fail("the version entry", "lacks a non-empty \"addressable_urls\"");
    for (const auto& u : *urls) p.addressableUrls.push_back(jsonTextOf(u));
    // The array must exist but may be empty; updateUrl is then left unset.
    if (auto f = platform.find("force_update_url_new"); f != platform.end() && f->is_array())
        p.updateUrl = UpdateUrlFrom(*f, channelId, clientId);
    else fail("android", "lacks the array \"force_update_url_new\"");
    return p;
}

std::optional<std::string> ServerConfig::UpdateUrlFrom(const json& list, std::string_view channelId,
                                                       std::string_view clientId) {
    if (!list.is_array() || list.empty()) return std::nullopt;
    std::string fallback = jsonTextOf(list[0]);
    // Starts at 1 because element 0 is the plain fallback. With ["u0", {"channel_id": "5", "urls":
    // {"a": "u5"}}], channel 5 and client a give u5, while client b or channel 6 gives u0.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const json& e = list[i];
        if (!e.is_object() ||
            jsonTextAt(e, "channel_id") != std::optional<std::string>(std::string(channelId)))
            continue;
        if (auto urls = e.find("urls"); urls != e.end() && urls->is_object())
            if (auto u = jsonTextAt(*urls, clientId)) return u;
        // A matching channel without a URL for this client stops the search, so a later duplicate
        // of the channel is not consulted.
        break;
    }
    return fallback;
}

} // namespace zq
