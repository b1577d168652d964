/*
 * Shows a running time as text, built from unit names in the current language. The set operations
 * store the format and turn the ticking on before they start the count in the base class; show
 * turns a value into text through Format and writes it. A language change reloads the unit names
 * and blanks the text.
 */
#include "ui/widgets/zq_fix_digit_countdown_utils.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "core/util/zq_util.h"

namespace zq {

void ZqFixDigitCountdownUtils::start() {
    ZqEventMgr::Instance().Register(ZqEventType::LANGUAGE_MODIFIED,
                                    EventNoneHandler::of(this, &ZqFixDigitCountdownUtils::ChangeSelfText));
    // Remembered so that onDestroy unregisters just what start registered; a component destroyed
    // before its start has nothing to undo.
    registered_ = true;
    takeTargets();
    ChangeSelfText();
}

void ZqFixDigitCountdownUtils::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    if (ZqEventMgr* bus = ZqEventMgr::TryInstance())
        bus->Unregister(ZqEventType::LANGUAGE_MODIFIED,
                        EventNoneHandler::of(this, &ZqFixDigitCountdownUtils::ChangeSelfText));
}

void ZqFixDigitCountdownUtils::ChangeSelfText() {
    loadUnitTexts();
    secondStr = ZqLanguage::GetLangCustom("COMMON_S", false);
    write("");
}

void ZqFixDigitCountdownUtils::SetCountDownTime(double left, std::int32_t funcType_, const std::string& format,
                                                bool showMinute) {
    formatStr = format;
    isShowMinute = showMinute;
    // Set before the count starts, so that a value of a day or more shown during the start can
    // still turn the ticking off.
    needUpdate = true;
    startCountDown(left, funcType_);
}

void ZqFixDigitCountdownUtils::SetCountUpTime(double startTime, std::int32_t funcType_, const std::string& format,
                                              bool justTime) {
    formatStr = format;
    needUpdate = true;
    startCountUp(startTime, funcType_, justTime);
}

void ZqFixDigitCountdownUtils::SetCountUpTimeWithLimit(double startTime, double maxValue, std::int32_t funcType_,
                                                       const std::string& format, bool justTime) {
    // The limit has to be in place before the counting starts.
    maxTime = WholeSeconds(maxValue);
    SetCountUpTime(startTime, funcType_, format, justTime);
}

std::string ZqFixDigitCountdownUtils::Format(std::int32_t t) {
    std::string& sb = ZqUtil::GetStringBuilder();
    // The relative form returns early: it uses neither the format text nor tempStr.
    if (isShowJustTime) {
        appendRelative(sb, t);
        return sb;
    }
    // Smaller units are cut off, not rounded: 93784 s gives 1 day 2 hours, and 3725 s gives 1 hour
    // 2 minutes. Below an hour, 59 s reads 0 minutes 59 seconds with isShowMinute and just 59
    // seconds without it.
    std::int32_t m = (t / 60) % 60, s = t % 60;
    if (t >= 86400) {
        sb += std::to_string(t / 86400) + dayStr + space + std::to_string((t % 86400) / 3600) + hoursStr;
    } else if (t >= 3600) {
        sb += std::to_string(t / 3600) + hoursStr + space + std::to_string((t % 3600) / 60) + minuteStr;
    } else if (m > 0 || isShowMinute) {
        sb += std::to_string(m) + minuteStr + space + std::to_string(s) + secondStr;
    } else {
        sb += std::to_string(s) + secondStr;
    }
    tempStr = sb;
    // An empty placeholder would match at every position, so the format is returned unchanged.
    if (formatLang.empty()) return formatStr;
    std::string out = formatStr;
    // The search goes on behind the inserted text, so a placeholder inside that text is not
    // replaced again and the loop ends.
    for (std::size_t at = out.find(formatLang); at != std::string::npos;
         at = out.find(formatLang, at + tempStr.size()))
        out.replace(at, formatLang.size(), tempStr);
    return out;
}

void ZqFixDigitCountdownUtils::show(std::int32_t t) {
    if (t >= 86400) needUpdate = false;
    write(Format(t));
}

} // namespace zq
