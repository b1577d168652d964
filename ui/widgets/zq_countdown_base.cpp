/*
 * Runs a whole-second counter and hands each value to the subclass for display. A start call
 * stores value, tag and mode; update gathers unscaled time and, once more than a second is held,
 * takes a value from tickValue, splits it and calls show. Disabling notes the time, and enabling
 * moves the counter on by the time hidden. The subclass has to call takeTargets and loadUnitTexts
 * for write and appendRelative to have something to work with.
 */
#include "ui/widgets/zq_countdown_base.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

#include <climits>
#include <cmath>

namespace zq {

std::int32_t ZqCountdownBase::WholeSeconds(double value) {
    if (!std::isfinite(value)) return 0;
    // Clamped before the cast, because casting a double outside the 32-bit range is undefined.
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

void ZqCountdownBase::startCountDown(double left, std::int32_t tag) {
    std::int32_t s = WholeSeconds(left);
    leftTime = s < 0 ? 0 : s;
    funcType = tag;
    countdownType = COUNT_DOWN;
    // update needs more than 1, so the next frame that adds time ticks at once.
    calcTime = 1;
    // Forgets a hide noted earlier, so onEnable does not take that time off the new value.
    hideDuration = -1;
}

void ZqCountdownBase::startCountUp(double start, std::int32_t tag, bool justTime) {
    upStartTime = WholeSeconds(start);
    funcType = tag;
    isShowJustTime = justTime;
    countdownType = COUNT_UP;
    calcTime = 1;
    hideDuration = -1;
}

void ZqCountdownBase::loadUnitTexts() {
    dayStr = ZqLanguage::GetLangCustom("COMMON_D", false);
    hoursStr = ZqLanguage::GetLangCustom("COMMON_H", false);
    minuteStr = ZqLanguage::GetLangCustom("COMMON_M", false);
    justNowStr = ZqLanguage::GetLangCustom("COMMON_JUST_NOW", false);
    agoStr = ZqLanguage::GetLangCustom("COMMON_AGO", false);
}

void ZqCountdownBase::takeTargets() {
    textTime.reset();
    // A rich text can come up in this list too; it is left to tmpTime.
    for (Text* t : gameObject().getComponents<Text>())
        if (!dynamic_cast<RichText*>(t)) {
            textTime = t;
            break;
        }
    tmpTime = gameObject().getComponent<RichText>();
}

void ZqCountdownBase::write(const std::string& text) {
    if (Text* t = textTime.get(); t && t->text != text) t->text = text;
    if (RichText* t = tmpTime.get(); t && t->text != text) t->text = text;
}

void ZqCountdownBase::update() {
    if (!ticking()) return;
    calcTime += Engine::current().time().unscaledDeltaTime();
    if (!(calcTime > 1)) return;
    // The remainder is kept (one tick a frame at most), so the count keeps
    // to the clock instead of losing up to a frame every second.
    calcTime -= 1;
    std::int32_t t = tickValue();
    // Past the end nothing is written, so the last value stays on screen.
    if (t < 0) return;
    tempTime = t;
    splitParts(t);
    show(t);
}

std::int32_t ZqCountdownBase::tickValue() {
    if (countdownType == COUNT_DOWN) {
        // Sent on the tick that returns 0, before the step to -1, so once per count: a start at 2
        // gives 2, 1, 0 with the event, then -1.
        if (leftTime == 0 && funcType > 0) ZqEventMgr::Instance().SendEvent(ZqEventType::COUNTDOWN_FINISHT, funcType);
        std::int32_t t = leftTime < 0 ? -1 : leftTime;
        if (leftTime > INT32_MIN) --leftTime;
        return t;
    }
    if (countdownType == COUNT_UP) {
        // The limit itself is still shown: with maxTime 10 the event goes out at 10, and 11 gives
        // -1.
        if (maxTime > 0 && upStartTime == maxTime && funcType > 0)
            ZqEventMgr::Instance().SendEvent(ZqEventType::COUNTDOWN_FINISHT, funcType);
        std::int32_t t = maxTime > 0 && upStartTime > maxTime ? -1 : upStartTime;
        if (upStartTime < INT32_MAX) ++upStartTime;
        return t;
    }
    return 0;
}

void ZqCountdownBase::splitParts(std::int32_t t) {
    // hour is the total and not the rest of the day: 90061 gives day 1, hour 25, minute 1, second
    // 1.
    day = t / 86400;
    hour = t / 3600;
    minute = (t / 60) % 60;
    second = t % 60;
}

void ZqCountdownBase::appendRelative(std::string& sb, std::int32_t t) const {
    // Only the largest unit is named: 7500 seconds read as 2 hours, and anything under a minute as
    // just now.
    if (t >= 86400) {
        sb += std::to_string(t / 86400);
        sb += dayStr;
        sb += agoStr;
    } else if (t >= 3600) {
        sb += std::to_string(t / 3600);
        sb += hoursStr;
        sb += agoStr;
    } else if ((t / 60) % 60 >= 1) {
        sb += std::to_string((t / 60) % 60);
        sb += minuteStr;
        sb += agoStr;
    } else {
        sb += justNowStr;
    }
}

void ZqCountdownBase::onDisable() {
    if (Engine* e = Engine::tryCurrent()) hideDuration = WholeSeconds(e->realtimeSinceStartup());
}

void ZqCountdownBase::onEnable() {
    // Made up from a hide at second 0 as well (the first second counts).
    if (hideDuration < 0) return;
    Engine* e = Engine::tryCurrent();
    // hideDuration has lost its fraction: hidden at 10.7 and shown at 12.2 gives 2.
    std::int32_t elapsed = e ? WholeSeconds(e->realtimeSinceStartup() - hideDuration) : 0;
    if (elapsed > 0) {
        if (countdownType == COUNT_DOWN && leftTime > 0) {
            // Stops at 0 and not below, so that the next tick still sends the end event.
            leftTime = leftTime - elapsed > 0 ? leftTime - elapsed : 0;
        } else if (countdownType == COUNT_UP && maxTime > 0 && upStartTime < maxTime) {
            // Added in 64 bits so the sum cannot overflow, then capped at maxTime, the value at
            // which tickValue sends the event.
            std::int64_t up = static_cast<std::int64_t>(upStartTime) + elapsed;
            upStartTime = up < maxTime ? static_cast<std::int32_t>(up) : maxTime;
        }
    }
    hideDuration = -1;
}

} // namespace zq
