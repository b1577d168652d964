/*
 * Checks the small parsers and rules that the update uses before it downloads anything: version
 * comparison, the server setting and start-up files, the server configuration, the address policy
 * and the choice after a speed test. They are plain functions and values, so the tests need no
 * engine or server and mostly run tables of input and expected result. Malformed versions,
 * start-up files and configurations must throw their own exception type, while an absent optional
 * value comes back as nullopt or a default.
 */
#include "resources/update/app_version.h"
#include "resources/update/server_config.h"
#include "resources/update/server_setting_file.h"
#include "resources/update/speed_test_choice.h"
#include "resources/update/startup_file.h"
#include "resources/update/update_file_error.h"
#include "resources/update/url_policy.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using json = nlohmann::json;

// The three parts fold into one number, first * 1000000 + second * 1000 + third, and the numbers
// are compared. A part above 999 therefore carries into the next, and a fourth part has no weight.
TEST(AppVersionTest, ComparesTheFirstThreePartsWithTheirCarry) {
    struct Row {
        const char* a;
        const char* b;
        int expected;
    };
    // Worked values: "1.2.1000" gives 1003000, the same as "1.3.0", and "1.-1.0" gives 999000, the
    // same as "0.999.0". Blanks around a part and a plus sign are accepted. 3000000000 wraps to
    // -1294967296, which is below 1000000, so "3000.0.0" counts as older than "1.0.0".
    const Row rows[] = {
        {"1.2.3", "1.2.3", 0},
        {"1.2.3", "1.2.3.9", 0},
        {"1.2.1000", "1.3.0", 0},
        {"1.2.3", "1.2.4", -1},
        {"2.0.0", "1.999.999", 1},
        {" 1.+2. 3 ", "1.2.3", 0},
        {"1.-1.0", "0.999.0", 0},
        {"0.0.9", "0.0.10", -1},
        {"10.0.0", "9.9.9", 1},
        // 3000 * 1000000 wraps in 32 bits: the explicit wrap keeps the servers' order.
        {"3000.0.0", "1.0.0", -1},
    };
    for (const auto& r : rows) EXPECT_EQ(AppVersion::Compare(r.a, r.b), r.expected) << r.a << " vs " << r.b;
}

TEST(AppVersionTest, MalformedTextsFail) {
    // These cover too few parts, an empty part, letters alone or after digits, a part too large
    // for 32 bits, and a blank between the digits of one part. The last differs from the accepted
    // " 3 ", where blanks stand only at the ends.
    for (const char* bad : {"1.2", "", "1..3", "1.2.x", "1.2.3a", "a.b.c", "1.2.99999999999", "1. 2 3.4"})
        EXPECT_THROW(AppVersion::Value(bad), VersionFormatError) << bad;
}

TEST(ServerSettingFileTest, LinesAndTheMaintenanceSwitch) {
    struct Row {
        const char* text;
        bool present;
        const char* name;
        bool ignore;
    };
    // The first line names the configuration file and the second switches maintenance off only
    // when it is exactly "1". A carriage return before the line break is dropped, but a trailing
    // blank is kept, so "1 " does not count. With an empty first line there is no result at all,
    // whatever follows.
    const Row rows[] = {
        {"server_address_config_dev.json\n1", true, "server_address_config_dev.json", true},
        {"server_address_config_dev.json\r\n1\r\n", true, "server_address_config_dev.json", true},
        {"server_address_config_dev.json\n1 ", true, "server_address_config_dev.json", false},
        {"server_address_config_dev.json", true, "server_address_config_dev.json", false},
        {"server_address_config_dev.json\n", true, "server_address_config_dev.json", false},
        {"server_address_config_dev.json\n0", true, "server_address_config_dev.json", false},
        {"", false, "", false},
        {"\n", false, "", false},
    };
    for (const auto& r : rows) {
        auto f = ServerSettingFile::Parse(r.text);
        ASSERT_EQ(f.has_value(), r.present) << r.text;
        // An absent result has no fields to compare, and reading them through the empty optional
        // would be undefined.
        if (!f) continue;
        EXPECT_EQ(f->configFileName, r.name);
        EXPECT_EQ(f->ignoreMaintenance, r.ignore) << r.text;
    }
}

// Numbers may be written quoted or bare: "1" and 2 both arrive as integers. logFile is left out of
// the text on purpose to show that a missing optional key stays nullopt instead of becoming 0.
TEST(StartupFileTest, ValuesAreReadThroughTheirTextForm) {
    auto f =
        StartupFile::Parse(R"({"appVersion":"1.0.0","catalogHash":"abc","extractBundle":"1","greenMode":2,
        "logConsole":2,"channelId":"GP","cdn_address":"https://cdn/","enter_config":"enter.json","platformType":1})");
    EXPECT_EQ(f.appVersion, "1.0.0");
    EXPECT_EQ(f.extractBundle, 1);
    EXPECT_EQ(f.greenMode, 2);
    EXPECT_EQ(f.logConsole, 2);
    EXPECT_EQ(f.logFile, std::nullopt);
    EXPECT_EQ(f.cdnAddress, std::optional<std::string>("https://cdn/"));
    // Rejected are a root that is not an object, text that is not JSON, a missing appVersion, a
    // missing channelId, and a number field whose text is no number.
    for (const char* bad : {"[]", "not json", R"({"channelId":"GP"})", R"({"appVersion":"1.0.0"})",
                            R"({"appVersion":"1.0.0","channelId":"GP","greenMode":"yes"})"})
        EXPECT_THROW(StartupFile::Parse(bad), UpdateFileError) << bad;
}

const char* kConfig = R"({
  "server_address": "login.top",
  "channel_config": {
    "default": {"is_stop": 0},
    "c7": {"is_stop": "1", "lb_pre_download": "1", "show_download_notice": 1,
           "server_address": {"default": "login.c7", "2.0.0": "login.c7.v2"},
           "fb": {"url": "https://fb", "open": true}, "dc": {"url": "https://dc", "open": false}}
  },
  "android": {
    "app_version": "1.1.0", "app_min_version": "1.0.0", "update_notice": "new",
    "force_update_url_new": ["https://fallback", {"channel_id": "GP", "urls": {"c7": "market://c7"}},
                             {"channel_id": "GP", "urls": {"c8": "https://never"}}],
    "version_config": {"default": {"res_version": "5", "addressable_urls": ["https://a", "https://b"]},
                       "1.0.0": {"update_mode": 2, "res_version": "7", "addressable_urls": ["https://x"]}}
  }
})";

TEST(ServerConfigTest, ChannelAndVersionEntriesFallBackToDefault) {
    json cfg = json::parse(kConfig);
    auto c7 = ServerConfig::Channel(cfg, "c7", "2.0.0");
    EXPECT_TRUE(c7.isStop);
    EXPECT_TRUE(c7.lbPreDownload);
    EXPECT_TRUE(c7.showDownloadNotice);
    EXPECT_EQ(c7.serverAddress, std::optional<std::string>("login.c7.v2"));
    // c7 lists no address for 1.0.0, so the default inside its own server_address is used, not the
    // top-level one.
    EXPECT_EQ(ServerConfig::Channel(cfg, "c7", "1.0.0").serverAddress,
              std::optional<std::string>("login.c7"));
    // c9 has no entry and takes the channel default, which carries no address. The result is
    // nullopt, and the top-level address comes from the separate DefaultServerAddress call.
    auto other = ServerConfig::Channel(cfg, "c9", "1.0.0");
    EXPECT_FALSE(other.isStop);
    EXPECT_EQ(other.serverAddress, std::nullopt);
    EXPECT_EQ(ServerConfig::DefaultServerAddress(cfg), "login.top");

    auto p = ServerConfig::ReadPlatform(*ServerConfig::Platform(cfg), "1.0.0", "GP", "c7");
    EXPECT_EQ(p.updateMode, 2);
    EXPECT_EQ(p.resVersion, "7");
    EXPECT_EQ(p.updateUrl, std::optional<std::string>("market://c7"));
    // 1.5.0 has no entry of its own, so the default version entry applies. That entry has no
    // update_mode, which reads as 1.
    auto d = ServerConfig::ReadPlatform(*ServerConfig::Platform(cfg), "1.5.0", "GP", "c8");
    EXPECT_EQ(d.updateMode, 1);
    EXPECT_EQ(d.addressableUrls, (std::vector<std::string>{"https://a", "https://b"}));
    // The first matching channel object ends the walk, even without the client id.
    EXPECT_EQ(d.updateUrl, std::optional<std::string>("https://fallback"));
    EXPECT_EQ(ServerConfig::Platform(json::parse(R"({"server_address":"x"})")), nullptr);
}

TEST(ServerConfigTest, UpdatePageWalk) {
    struct Row {
        const char* list;
        const char* channel;
        const char* client;
        const char* expected;
    };
    const Row rows[] = {
        {R"(["https://f"])", "GP", "c1", "https://f"},
        {R"(["https://f", {"channel_id":"AS","urls":{"c1":"https://as"}}])", "GP", "c1", "https://f"},
        {R"(["https://f", {"channel_id":"GP","urls":{"c1":"https://gp"}}])", "GP", "c1", "https://gp"},
        {R"(["https://f", {"channel_id":"GP","urls":{}}, {"channel_id":"GP","urls":{"c1":"https://late"}}])",
         "GP", "c1", "https://f"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ServerConfig::UpdateUrlFrom(json::parse(r.list), r.channel, r.client),
                  std::optional<std::string>(r.expected))
            << r.list;
}

TEST(ServerConfigTest, MissingKeysNameTheKey) {
    struct Row {
        const char* config;
        const char* key;
    };
    // In the second row the only channel is "c", so asking for c1 needs the default entry and its
    // absence is the error. In the last row the key exists but "no" cannot be read as a number,
    // and the message must still name is_stop.
    const Row rows[] = {
        {R"({"server_address":"s"})", "channel_config"},
        {R"({"channel_config":{"c":{"is_stop":0}}})", "default"},
        {R"({"channel_config":{"default":{}}})", "is_stop"},
        {R"({"channel_config":{"default":{"is_stop":"no"}}})", "is_stop"},
    };
    for (const auto& r : rows) {
        try {
            ServerConfig::Channel(json::parse(r.config), "c1", "1.0.0");
            // Reached only when Channel did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << r.config;
        } catch (const UpdateFileError& e) {
            EXPECT_NE(std::string(e.what()).find(r.key), std::string::npos) << e.what();
        }
    }
    // Here just the exception type is checked. The inputs lack the app version, lack a default
    // version entry, and give an empty list of content addresses.
    for (const char* platform : {R"({"app_min_version":"1.0.0"})",
                                 R"({"app_version":"1","app_min_version":"1","version_config":{}})",
                                 R"({"app_version":"1","app_min_version":"1","force_update_url_new":["x"],
                                     "version_config":{"default":{"res_version":"1","addressable_urls":[]}}})"})
        EXPECT_THROW(ServerConfig::ReadPlatform(json::parse(platform), "1.0.0", "GP", "c1"), UpdateFileError)
            << platform;
}

TEST(UrlPolicyTest, OpenableSchemesAndHttpsContent) {
    // The scheme list governs pages to open and the flag governs http for content; the two are
    // independent. So strict may open an http page yet refuses http content, and local accepts
    // http content although its list names only https.
    UrlPolicy strict({"http", "https", "market"}, false);
    UrlPolicy local({"https"}, true);
    EXPECT_TRUE(strict.IsOpenable("https://store/page"));
    EXPECT_TRUE(strict.IsOpenable("MARKET://details?id=x"));
    // A scheme must be on the list and be followed by "//", which is why "https:evil" fails. Upper
    // case passes, as MARKET above shows.
    for (const char* bad :
         {"javascript:alert(1)", "file:///etc/passwd", "intent://x", "nothing", "", "https:evil"})
        EXPECT_FALSE(strict.IsOpenable(bad)) << bad;
    EXPECT_TRUE(strict.IsContentAddress("https://cdn.example/a"));
    EXPECT_FALSE(strict.IsContentAddress("http://cdn.example/a"));
    EXPECT_TRUE(local.IsContentAddress("http://127.0.0.1:80/a"));
    // Even with http allowed, a content address needs one of the two web schemes, a host that is
    // not empty, and no blank in it.
    for (const char* bad : {"ftp://x", "https://", "https:///x", "https://a b", "file:///x", "//x"})
        EXPECT_FALSE(local.IsContentAddress(bad)) << bad;
}

TEST(SpeedTestChoiceTest, FastestWinsAndATieKeepsTheEarlier) {
    SpeedTestChoice c;
    // Index 0 is also the answer before any server has replied, so the index alone does not tell
    // whether a measurement exists; the empty BestAddress does.
    EXPECT_EQ(c.SelectedIndex(), 0u);
    EXPECT_FALSE(c.BestAddress());
    c.Answered(0, "a", 0.5f);
    // An equal time of 0.5 does not displace index 0. Only a strictly shorter time, such as 0.2
    // below, takes the lead.
    c.Answered(1, "b", 0.5f);
    EXPECT_EQ(c.SelectedIndex(), 0u);
    c.Answered(2, "c", 0.2f);
    EXPECT_EQ(c.SelectedIndex(), 2u);
    EXPECT_EQ(c.BestAddress(), std::optional<std::string>("c"));
}

} // namespace
} // namespace zq
