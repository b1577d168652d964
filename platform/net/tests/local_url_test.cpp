/*
 * Checks how package addresses are turned into paths below a given folder, and the percent
 * decoding this needs. An address either yields a path or an error, never both.
 */
#include "platform/net/local_url.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(LocalUrl, PackageAddressesMapIntoThePackageFolder) {
    struct Case {
        std::string url, path, error;
    };
    // The scheme matches in any case and the query is dropped. Decoding comes before the check for
    // climbing: a/%2e%2e/%2e%2e/secret is a/../../secret and is refused like the plain form.
    const std::vector<Case> cases = {
        {"jar:file:///data/app/x.apk!/assets/Lua.zip", "/pkg/Lua.zip", ""},
        {"JAR:FILE:///x.apk!/assets/Config/Language_en.json", "/pkg/Config/Language_en.json", ""},
        {"jar:file:///x.apk!/assets/a%20b.txt?v=3", "/pkg/a b.txt", ""},
        {"jar:file:///x.apk!/assets/../secret", "", "Refused package path"},
        {"jar:file:///x.apk!/assets/a/%2e%2e/%2e%2e/secret", "", "Refused package path"},
        {"jar:file:///x.apk!/assets//etc/passwd", "", "Refused package path"},
        {"jar:file:///x.apk!/assets/a%zz", "", "Refused package path"},
        {"jar:file:///x.apk!/lib/x.so", "", "Unsupported package address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(isLocalUrl(c.url));
        auto got = resolveLocalUrl(c.url, "/pkg", {});
        EXPECT_EQ(got.path, c.path);
        EXPECT_EQ(got.error, c.error);
    }
    EXPECT_FALSE(isLocalUrl("http://x/y"));
}

TEST(LocalUrl, PercentDecoding) {
    EXPECT_EQ(percentDecode("a%41%62c"), "aAbc");
    // Two hex digits must follow each percent sign; otherwise the whole text is rejected, not
    // passed through.
    EXPECT_EQ(percentDecode("%"), std::nullopt);
    EXPECT_EQ(percentDecode("%4"), std::nullopt);
    EXPECT_EQ(percentDecode("%g1"), std::nullopt);
}

} // namespace
} // namespace zq
