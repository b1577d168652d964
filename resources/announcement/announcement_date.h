#pragma once
#include "platform/base/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The board's date-times, read and compared in local time.
class AnnouncementDate {
public:
    AnnouncementDate() = delete;

    // "yyyy-MM-dd" or "yyyy/MM/dd", optionally followed by " HH:mm" or
    // " HH:mm:ss" (one blank or "T" between); nullopt for anything else or a
    // date that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);
    // Exactly "yyyyMMdd": midnight of that day.
    static std::optional<DateTime> ParseDay(std::string_view text);
    // "yyyyMMdd".
    static std::string Day(const DateTime& t);
    // The calendar date-time as seconds since 1970-01-01 00:00 of the same
    // clock: comparable among date-times of one time zone.
    static std::int64_t CivilSeconds(const DateTime& t);
    static DateTime FromCivilSeconds(std::int64_t seconds);
    // The wall clock's local date-time now.
    static DateTime Now(const WallClock& clock);
};

} // namespace zq
