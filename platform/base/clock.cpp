/*
 * Reads the real and wall clocks, turns times into calendar fields and advances the engine's frame
 * clock. The calendar paths meet in fromUnixMillis: utc passes the current milliseconds, local the
 * same shifted by the zone offset, and fromCivil the sum of its parts. GameTime reads none of
 * these clocks and lives on the frame times it is given.
 */
#include "platform/base/clock.h"

#include <ctime>

namespace zq {

double SteadyRealClock::secondsSinceStart() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::int64_t SystemWallClock::unixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::utcOffsetMinutes() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included: 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime WallClock::fromUnixMillis(std::int64_t ms) {
    using namespace std::chrono;
    auto tp = sys_time<milliseconds>(milliseconds(ms));
    // floor keeps the time of day positive before 1970: -1 ms is 23:59:59.999 on 31 December 1969.
    auto dp = floor<days>(tp);
    year_month_day ymd{dp};
    hh_mm_ss hms{tp - dp};
    DateTime d;
    d.year = static_cast<int>(ymd.year());
    d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    d.hour = static_cast<int>(hms.hours().count());
    d.minute = static_cast<int>(hms.minutes().count());
    d.second = static_cast<int>(hms.seconds().count());
    d.millisecond = static_cast<int>(hms.subseconds().count());
    d.dayOfWeek = static_cast<int>(weekday{dp}.c_encoding());
    d.dayOfYear = static_cast<int>((dp - sys_days{ymd.year() / January / 1}).count()) + 1;
    return d;
}

DateTime WallClock::fromCivil(int year, int month, int day, int hour, int minute, int second,
                              int millisecond) {
    using namespace std::chrono;
    // Months carried into years first: a year_month_day outside 1..12 has no defined day count.
    const int monthIndex = month - 1;
    // Rounds down for negative indexes, where plain division would not: month 0 has index -1,
    // carries -1 year and becomes month 12.
    const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const int m = monthIndex - yearCarry * 12 + 1;
    const sys_days first{std::chrono::year{year + yearCarry} / std::chrono::month{static_cast<unsigned>(m)} /
                         1};
    const auto tp =
        first + days{day - 1} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millisecond};
    return fromUnixMillis(duration_cast<milliseconds>(tp.time_since_epoch()).count());
}

DateTime WallClock::utc() const { return fromUnixMillis(unixMillis()); }

DateTime WallClock::local() const {
    return fromUnixMillis(unixMillis() + static_cast<std::int64_t>(utcOffsetMinutes()) * 60000);
}

void GameTime::beginFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frames_;
    unscaledDelta_ = static_cast<float>(unscaledDelta);
    delta_ = static_cast<float>(unscaledDelta * timeScale_);
    unscaledTime_ += unscaledDelta;
    // Adds the rounded float, so game time equals the sum of the deltas handed out.
    time_ += static_cast<double>(delta_);
}

} // namespace zq
