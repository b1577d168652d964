#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <string>

namespace zq {

class RichText;
class Text;

// What the two countdown widgets share: a time value kept running in a text
// once a second of unscaled time, counting down to zero or up from a start
// (optionally to a limit), the end announced on the bus as COUNTDOWN_FINISHT
// (4501) with the caller's tag, the hidden time made up when the object is
// shown again, and the relative form ("5 minutes ago"). Each value is written
// to the object's UI text and rich text, where each exists and differs.
class ZqCountdownBase : public Component {
public:
    enum CountdownType : std::int32_t { COUNT_UP = 1, COUNT_DOWN = 2 };

    Ref<Text> textTime;
    Ref<RichText> tmpTime;
    std::string dayStr, hoursStr, minuteStr, justNowStr, agoStr;
    // Seconds left of a count-down; it goes below 0 after the end.
    std::int32_t leftTime = 0;
    // The current value of a count-up, and its limit (0 or less: none).
    std::int32_t upStartTime = 0;
    std::int32_t maxTime = 0;
    // The tag sent with the end event; 0 or less sends nothing.
    std::int32_t funcType = 0;
    bool isShowJustTime = false;
    // 0 (neither) until a set operation.
    std::int32_t countdownType = 0;
    std::int32_t day = 0, hour = 0, minute = 0, second = 0;
    // Whole seconds since start-up when the object was hidden; -1 when shown.
    std::int32_t hideDuration = -1;
    // Seconds since the last tick.
    float calcTime = 0;
    std::int32_t tempTime = 0;

    void update() override;
    void onEnable() override;
    void onDisable() override;

    std::int32_t GetLeftTime() const { return leftTime < 0 ? 0 : leftTime; }

    // A time the scripts hand over (a Lua number): non-finite values read 0,
    // others are clamped to 32 bits and their fractions cut off.
    static std::int32_t WholeSeconds(double value);

protected:
    // Whether the frame's time counts (the fixed-digit form stops).
    virtual bool ticking() const { return true; }
    // Formats and writes one shown value.
    virtual void show(std::int32_t t) = 0;

    // The shared part of the set operations; the next frame shows the value.
    void startCountDown(double left, std::int32_t tag);
    void startCountUp(double start, std::int32_t tag, bool justTime);
    // The day, hour, minute, just-now and ago texts of the current language.
    void loadUnitTexts();
    // The UI text (not a rich text) and the rich text of the object.
    void takeTargets();
    void write(const std::string& text);
    // The relative form into the text builder.
    void appendRelative(std::string& sb, std::int32_t t) const;
    void splitParts(std::int32_t t);

private:
    // One tick: the value to show (-1: nothing), the end event, one step on.
    std::int32_t tickValue();
};

} // namespace zq
