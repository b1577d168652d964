#pragma once
#include "core/json/fast_json.h"
#include "platform/base/clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zq::parlo {

// The chat's stateless helpers: clock, time texts, the sign digest and JSON of
// plain records. Safe from any thread. The overloads taking a WallClock are the
// same operations over an injected clock and time zone.
class CUtil {
public:
    // Milliseconds since 1970-01-01 00:00:00 UTC, from the UTC clock.
    static std::int64_t GetCurrentTimeStrampMs();
    static std::int64_t GetCurrentTimeStrampMs(const WallClock& clock);

    // The stamp as a date-time in the device's (or the clock's) time zone.
    static DateTime TimeStampMsToDateTime(std::int64_t timeStamp);
    static DateTime TimeStampMsToDateTime(std::int64_t timeStamp, const WallClock& clock);

    // "HH:mm" for a stamp strictly after today's local midnight, else "MM-dd".
    static std::string TimeStampMsToShowTime(std::int64_t timeStamp);
    static std::string TimeStampMsToShowTime(std::int64_t timeStamp, const WallClock& clock);

    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes.
    static std::string MD5String(std::string_view input);

    // A record declared with ZQ_JSON_RECORD as compact JSON, members in the
    // order of declaration; 64-bit integers are written in full.
    template <class T>
    static std::string ObjectToJson(const T& value) {
        return FastJson::Serialize(value, JsonOptions{});
    }

    // Fills the fields whose names match; others keep their defaults and
    // unknown members are skipped. Malformed text throws the JsonError kinds.
    template <class T>
    static T JsonToObject(std::string_view str) {
        return FastJson::Deserialize<T>(str, JsonOptions{});
    }

    static void ChatDebug(std::string_view log);

private:
    static std::string showTime(std::int64_t localStampMs, std::int64_t localMidnightMs);
};

} // namespace zq::parlo
