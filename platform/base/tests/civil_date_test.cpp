/*
 * Checks that building a date from its fields agrees with building it from Unix milliseconds, that
 * fields out of range carry into their neighbours, and that equality covers the derived and
 * smallest fields as well.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

namespace {

using zq::WallClock;

// Expected moments are Unix milliseconds worked out independently of the clock.
TEST(CivilDate, GivesTheSameDateAsTheMillisecondClock) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        std::int64_t unixMillis;
        int dayOfWeek, dayOfYear;
    };
    // The rows take the epoch, a leap day, the 366th day of a leap year, one second before the
    // epoch and the first day of year 1. Weekdays count from Sunday as 0, so the epoch's Thursday
    // is 4.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 0, 4, 1},
        {2024, 2, 29, 23, 59, 59, 999, 1709251199999, 4, 60},
        {2024, 12, 31, 12, 0, 0, 0, 1735646400000, 2, 366},
        {1969, 12, 31, 23, 59, 59, 0, -1000, 3, 365},
        {1, 1, 1, 0, 0, 0, 0, -62135596800000, 1, 1},
    };
    for (const Case& c : cases) {
        const zq::DateTime d = WallClock::fromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(d, WallClock::fromUnixMillis(c.unixMillis)) << c.y << "-" << c.mo << "-" << c.d;
        // Checked against written numbers too, since the comparison above would pass if both ways
        // of building the date shared a mistake.
        EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(d.dayOfYear, c.dayOfYear) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(d.millisecond, c.ms);
    }
}

TEST(CivilDate, FieldsPastTheirRangeCarry) {
    EXPECT_EQ(WallClock::fromCivil(2023, 13, 1), WallClock::fromCivil(2024, 1, 1));
    // Month 0 is the December before, so -11 is January of the previous year and -12 the December
    // before that; the two sit on either side of a year's edge.
    EXPECT_EQ(WallClock::fromCivil(2024, 0, 15), WallClock::fromCivil(2023, 12, 15));
    EXPECT_EQ(WallClock::fromCivil(2024, -11, 1), WallClock::fromCivil(2023, 1, 1));
    EXPECT_EQ(WallClock::fromCivil(2024, -12, 1), WallClock::fromCivil(2022, 12, 1));
    EXPECT_EQ(WallClock::fromCivil(2023, 2, 29), WallClock::fromCivil(2023, 3, 1));
    EXPECT_EQ(WallClock::fromCivil(2024, 1, 31, 24), WallClock::fromCivil(2024, 2, 1));
    // One second below zero borrows through minute, hour, day, month and year.
    EXPECT_EQ(WallClock::fromCivil(2024, 1, 1, 0, 0, -1), WallClock::fromCivil(2023, 12, 31, 23, 59, 59));
}

TEST(CivilDate, EqualityLooksAtEveryField) {
    zq::DateTime a = WallClock::fromCivil(2024, 5, 6, 7, 8, 9, 10);
    zq::DateTime b = a;
    EXPECT_EQ(a, b);
    // Moves to another valid weekday, wrapping 6 to 0, while the date itself stays the same.
    b.dayOfWeek = (b.dayOfWeek + 1) % 7;
    EXPECT_NE(a, b);
    b = a;
    b.millisecond = 11;
    EXPECT_NE(a, b);
}

} // namespace
