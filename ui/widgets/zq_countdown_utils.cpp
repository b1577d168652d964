/*
 * Formats the base counter's seconds as a clock, as days and hours, or as relative text. The
 * setters store the format choices and then start the base's count; each tick reaches show, which
 * writes what Format returns. start fetches the text targets and unit words that those ticks use.
 */
#include "ui/widgets/zq_countdown_utils.h"

#include "core/util/zq_util.h"

namespace zq {

void ZqCountdownUtils::start() {
    takeTargets();
    loadUnitTexts();
}

void ZqCountdownUtils::SetCountDownTime(const std::string& prefix_, double left, const std::string& suffix_,
                                        std::int32_t funcType_, bool manyDays, bool inDay) {
    prefix = prefix_;
    suffix = suffix_;
    manyDaysIsShowHours = manyDays;
    inDayIsShowSuffix = inDay;
    startCountDown(left, funcType_);
}

void ZqCountdownUtils::SetCountUpTime(const std::string& prefix_, double startTime, const std::string& suffix_,
                                      std::int32_t funcType_, bool manyDays, bool inDay, bool justTime) {
    prefix = prefix_;
    suffix = suffix_;
    manyDaysIsShowHours = manyDays;
    inDayIsShowSuffix = inDay;
    startCountUp(startTime, funcType_, justTime);
}

void ZqCountdownUtils::SetCountUpTimeWithLimit(const std::string& prefix_, double startTime,
                                               const std::string& suffix_, double maxValue, std::int32_t funcType_,
                                               bool manyDays, bool inDay, bool justTime) {
    // A maxValue that is not finite becomes 0, which means no limit.
    maxTime = WholeSeconds(maxValue);
    SetCountUpTime(prefix_, startTime, suffix_, funcType_, manyDays, inDay, justTime);
}

std::string ZqCountdownUtils::Format(std::int32_t t) const {
    // Nothing here clears the builder, so it has to arrive empty; the caller gets a copy of it.
    std::string& sb = ZqUtil::GetStringBuilder();
    // The relative form returns early, without prefix or suffix.
    if (isShowJustTime) {
        appendRelative(sb, t);
        return sb;
    }
    if (!prefix.empty()) sb += prefix;
    if (t < 86400) {
        std::int32_t h = t / 3600, m = (t / 60) % 60, s = t % 60;
        // Same as an hour below 10: 35999 gives 09:59:59, 36000 gives 10:00:00.
        if (t < 36000) sb += '0';
        sb += std::to_string(h);
        sb += ':';
        if (m <= 9) sb += '0';
        sb += std::to_string(m);
        sb += ':';
        if (s <= 9) sb += '0';
        sb += std::to_string(s);
        if (!suffix.empty() && inDayIsShowSuffix) sb += suffix;
    } else {
        std::int32_t d = t / 86400;
        sb += std::to_string(d);
        sb += dayStr;
        if (manyDaysIsShowHours) {
            // Hours left after the whole days: 183600 is 2 days and 10800 seconds, so 3.
            sb += std::to_string((t - d * 86400) / 3600);
            sb += hoursStr;
        }
        if (!suffix.empty()) sb += suffix;
    }
    return sb;
}

} // namespace zq
