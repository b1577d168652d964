/*
 * Turns millisecond stamps into local dates and short time texts, hashes text with MD5 and
 * forwards debug lines to the engine log. The time functions add a zone offset to the UTC stamp
 * first and then split the sum into fields as if it were UTC. The device and the injected-clock
 * variants differ only in where the time and offset come from.
 */
#include "chat/client/util/c_util.h"

#include "platform/base/log.h"

#include <nettle/md5.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zq::parlo {

namespace {
constexpr std::int64_t kDayMs = 86'400'000;

// Rounds towards minus infinity, where C++ division truncates towards zero. For -1 and 1000, the
// quotient is 0 with remainder -1 and the signs differ, so the result is -1. This keeps stamps
// before 1970 in the right second and day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The device zone's offset at the given instant (daylight saving included).
std::int64_t systemOffsetMs(std::int64_t unixMs) {
    std::time_t t = static_cast<std::time_t>(floorDiv(unixMs, 1000));
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}
} // namespace

std::int64_t CUtil::GetCurrentTimeStrampMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t CUtil::GetCurrentTimeStrampMs(const WallClock& clock) { return clock.unixMillis(); }

DateTime CUtil::TimeStampMsToDateTime(std::int64_t timeStamp) {
    return WallClock::fromUnixMillis(timeStamp + systemOffsetMs(timeStamp));
}

DateTime CUtil::TimeStampMsToDateTime(std::int64_t timeStamp, const WallClock& clock) {
    return WallClock::fromUnixMillis(timeStamp + std::int64_t{clock.utcOffsetMinutes()} * 60'000);
}

// Both arguments must already be shifted to local time.
std::string CUtil::showTime(std::int64_t localStampMs, std::int64_t localMidnightMs) {
    DateTime d = WallClock::fromUnixMillis(localStampMs);
    char buf[16];
    if (localStampMs > localMidnightMs) std::snprintf(buf, sizeof buf, "%02d:%02d", d.hour, d.minute);
    else std::snprintf(buf, sizeof buf, "%02d-%02d", d.month, d.day);
    return buf;
}

std::string CUtil::TimeStampMsToShowTime(std::int64_t timeStamp) {
    std::int64_t now = GetCurrentTimeStrampMs();
    std::int64_t localNow = now + systemOffsetMs(now);
    // The stamp gets its own offset, since daylight saving may differ between it and now. Flooring
    // local time to whole days gives midnight: 1710072000000 becomes 19792 days, or 1710028800000.
    return showTime(timeStamp + systemOffsetMs(timeStamp), floorDiv(localNow, kDayMs) * kDayMs);
}

std::string CUtil::TimeStampMsToShowTime(std::int64_t timeStamp, const WallClock& clock) {
    std::int64_t offset = std::int64_t{clock.utcOffsetMinutes()} * 60'000;
    std::int64_t localNow = clock.unixMillis() + offset;
    return showTime(timeStamp + offset, floorDiv(localNow, kDayMs) * kDayMs);
}

std::string CUtil::MD5String(std::string_view input) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, input.size(), reinterpret_cast<const std::uint8_t*>(input.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(MD5_DIGEST_SIZE * 2, '0');
    for (int i = 0; i < MD5_DIGEST_SIZE; ++i) {
        // Each byte gives two digits, high half first, so 0x90 becomes "90".
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 0xF];
    }
    return out;
}

void CUtil::ChatDebug(std::string_view log) { EngineLog::instance().info(log); }

} // namespace zq::parlo
