/*
 * Checks the helpers against fixed digests, injected clocks, the process time zone and exact JSON
 * text. The clock-based tests do not depend on the machine's time or zone, while the environment
 * test changes TZ and restores it afterwards.
 */
#include "chat/client/util/c_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zq::parlo {
namespace {

TEST(CUtil, Md5OfUtf8Bytes) {
    struct Case {
        std::string input, hex;
    };
    // Reference digests from Python's hashlib over the UTF-8 bytes.
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C", "dbefd3ada018615b35588a01e216ae6e"},
        {"912345", "5961f2505be01e4022aa387b4fd3b617"},
    };
    for (const auto& c : cases) EXPECT_EQ(CUtil::MD5String(c.input), c.hex) << c.input;
}

TEST(CUtil, ShowTimeAroundLocalMidnight) {
    // 2024-03-10 12:00 in a zone eight hours east of UTC.
    const std::int64_t localNoonUtc = 1710043200000; // 04:00 UTC
    FixedWallClock clock(localNoonUtc, 8 * 60);
    // Local midnight as a UTC stamp: 1710000000000, which is 16:00 UTC on 9 March. Cases are
    // offsets from it or from noon, so the expected texts can be worked out by hand.
    const std::int64_t midnight = localNoonUtc - 12 * 3600000LL;
    struct Case {
        std::int64_t stamp;
        const char* text;
    };
    const std::vector<Case> cases = {
        {midnight, "03-10"},         // exactly midnight: still the date form
        {midnight + 1, "00:00"},     // one millisecond after
        {midnight - 60000, "03-09"}, // yesterday 23:59
        {midnight + 9 * 3600000 + 5 * 60000, "09:05"},
        {localNoonUtc + 30 * 3600000LL, "18:00"}, // tomorrow still shows a time of day
    };
    for (const auto& c : cases) EXPECT_EQ(CUtil::TimeStampMsToShowTime(c.stamp, clock), c.text) << c.stamp;
}

// Stamp 0 shifted by minus five hours is -18000000 ms, so this also covers splitting a negative
// value into date fields.
TEST(CUtil, DateTimeIsLocalToTheClocksZone) {
    FixedWallClock clock(0, -5 * 60);
    DateTime d = CUtil::TimeStampMsToDateTime(0, clock);
    EXPECT_EQ(d.year, 1969);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.hour, 19);
}

TEST(CUtil, SystemZoneFromTheEnvironment) {
    const char* old = std::getenv("TZ");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that, old only tells whether TZ was set at all.
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Shanghai", 1);
    // Makes the C library reread TZ; it is repeated after each change, including the final
    // restore.
    tzset();
    DateTime d = CUtil::TimeStampMsToDateTime(0);
    EXPECT_EQ(d.hour, 8);
    const std::int64_t a = CUtil::GetCurrentTimeStrampMs();
    setenv("TZ", "America/New_York", 1);
    tzset();
    const std::int64_t b = CUtil::GetCurrentTimeStrampMs();
    // An EXPECT lets the test go on after a failure, so the restore below still runs.
    EXPECT_LE(b - a, 1000); // the stamp does not move with the zone
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

struct Nested {
    std::string name;
    int level = 0;
    ZQ_JSON_RECORD(Nested, name, level)
};

// The fields are deliberately not in alphabetical order, so a serializer that sorted the names
// would fail the text comparison.
struct Record {
    std::int64_t zeta = 0;
    std::string alpha;
    std::vector<int> list;
    Nested inner;
    ZQ_JSON_RECORD(Record, zeta, alpha, list, inner)
};

TEST(CUtil, JsonKeepsDeclarationOrderAndFullIntegers) {
    Record r;
    // This is 2^53 + 1; a trip through a double would turn it into 9007199254740992.
    r.zeta = 9007199254740993LL; // past what a double holds exactly
    r.alpha = "a\"b";
    r.list = {1, 2};
    r.inner = {"x", 3};
    const std::string text = CUtil::ObjectToJson(r);
    EXPECT_EQ(text,
              R"({"zeta":9007199254740993,"alpha":"a\"b","list":[1,2],"inner":{"name":"x","level":3}})");

    // The unknown member holds a nested array and object, so skipping it means passing over a
    // whole value. zeta and inner.name are absent and must keep their defaults, even though inner
    // itself is present.
    Record back = CUtil::JsonToObject<Record>(R"({"unknown":[1,{"a":2}],"alpha":"q","inner":{"level":7}})");
    EXPECT_EQ(back.zeta, 0);
    EXPECT_EQ(back.alpha, "q");
    EXPECT_EQ(back.inner.level, 7);
    EXPECT_EQ(back.inner.name, "");
    EXPECT_EQ(CUtil::JsonToObject<Record>(text).zeta, 9007199254740993LL);
}

} // namespace
} // namespace zq::parlo
