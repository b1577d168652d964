/*
 * Turns date texts into DateTime values and back, and into plain seconds that can be compared and
 * subtracted. Both parsers collect digits by hand and pass the parts to make, which decides
 * whether such a date exists.
 */
#include "resources/announcement/announcement_date.h"

#include <cstdio>

namespace zq {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    // Rounds down for negative years as well: -1 falls in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March. For 1 May this is (153 * 2 + 2) / 5 = 61, the 31 days of March and 30 of
    // April.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// A number of min..max digits at pos; advances pos.
bool number(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int n = 0, v = 0;
    // Stops at maxDigits even if more digits follow; the caller then finds a digit where a
    // separator or the end should be.
    while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits) return false;
    out = v;
    return true;
}

std::optional<DateTime> make(int y, int mo, int d, int h, int mi, int sec) {
    // The month is checked before daysIn uses it as a table index. The time parts come from digits
    // alone and need no lower limit.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysIn(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return WallClock::fromCivil(y, mo, d, h, mi, sec);
}

} // namespace

std::optional<DateTime> AnnouncementDate::Parse(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!number(text, pos, 4, 4, y) || pos >= text.size()) return std::nullopt;
    const char sep = text[pos];
    if (sep != '-' && sep != '/') return std::nullopt;
    ++pos;
    // Both separators must be the same: "2024-05/01" is refused.
    if (!number(text, pos, 1, 2, mo) || pos >= text.size() || text[pos] != sep) return std::nullopt;
    ++pos;
    if (!number(text, pos, 1, 2, d)) return std::nullopt;
    // Without a time part the result is midnight.
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!number(text, pos, 1, 2, h) || pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        if (!number(text, pos, 2, 2, mi)) return std::nullopt;
        if (pos < text.size()) {
            if (text[pos] != ':') return std::nullopt;
            ++pos;
            if (!number(text, pos, 2, 2, sec)) return std::nullopt;
        }
        if (pos != text.size()) return std::nullopt;
    }
    return make(y, mo, d, h, mi, sec);
}

std::optional<DateTime> AnnouncementDate::ParseDay(std::string_view text) {
    // The fixed length makes the offsets 0, 4 and 6 below valid.
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    auto digits = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    return make(digits(0, 4), digits(4, 2), digits(6, 2), 0, 0, 0);
}

std::string AnnouncementDate::Day(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    return buf;
}

std::int64_t AnnouncementDate::CivilSeconds(const DateTime& t) {
    // One hour into 1970-01-02 gives 86400 + 3600 = 90000.
    return daysFromCivil(t.year, t.month, t.day) * 86400 + std::int64_t{t.hour} * 3600 + t.minute * 60 +
           t.second;
}

DateTime AnnouncementDate::FromCivilSeconds(std::int64_t seconds) {
    return WallClock::fromUnixMillis(seconds * 1000);
}

DateTime AnnouncementDate::Now(const WallClock& clock) { return clock.local(); }

} // namespace zq
