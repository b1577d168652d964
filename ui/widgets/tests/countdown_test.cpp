/*
 * Runs the two countdown components on frame steps and a hand-driven clock, and checks the texts
 * they show, the end event they send and how they catch up after being hidden. The fixture
 * installs the clock and the unit texts before a component exists; make builds one with its text
 * and lets it start, and run moves frames and clock together while collecting the texts. Moving
 * the clock without a step stands for time that passes while an object is hidden. Tests that
 * listen for the end event unregister their handler, because it refers to their locals.
 */
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/zq_language.h"
#include "platform/base/clock.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_fix_digit_countdown_utils.h"

#include <limits>

namespace zq {
namespace {

using namespace widgettest;

// The space in " ago" is part of the text: "1m ago" is the number, the minute unit and this word
// joined as they are.
constexpr const char* kUnits = R"({Custom}
Custom:[
  {"COMMON_D":"d"},
  {"COMMON_H":"h"},
  {"COMMON_M":"m"},
  {"COMMON_S":"s"},
  {"COMMON_JUST_NOW":"just now"},
  {"COMMON_AGO":" ago"}
])";

struct Countdowns : WidgetWorld {
    std::shared_ptr<ManualRealClock> clock = std::make_shared<ManualRealClock>();
    std::vector<std::string> shown;
    // Refers to the text of the latest make call, so after a second make the checks and run read
    // the new component's text.
    Text* text = nullptr;
    RichText* rich = nullptr;

    void SetUp() override {
        WidgetWorld::SetUp();
        engine->setRealClock(clock);
        ZqLanguage::LoadText(kUnits);
    }
    // The text targets are added before T, so they are there when it starts in the step. rich is
    // set only on request.
    template <class T>
    T& make(bool withRich = false) {
        auto& go = rect("time", &canvas->transform(), {200, 40}).gameObject();
        text = &go.addComponent<Text>();
        if (withRich) rich = &go.addComponent<RichText>();
        auto& c = go.addComponent<T>();
        step(); // it starts
        return c;
    }
    // Frames of 1/60 s for the seconds given, recording each text change.
    void run(double seconds) {
        // Rounded, because a product such as 1.1 × 60 need not be exactly 66 in floating point,
        // and cutting it off could lose a frame.
        int n = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            step();
            clock->advance(1.0 / 60);
            // Repeats in a row are left out, so shown lists the changes and not the frames. It
            // keeps growing over several runs until a test clears it.
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        }
    }
};

TEST_F(Countdowns, ClockFormatsOfTheCountdown) {
    auto& c = make<ZqCountdownUtils>();
    // 3661 s is 3600 + 60 + 1, shown as 01:01:01; a run of 1.1 s holds one tick.
    c.SetCountDownTime("", 3661, "", 0, true, false);
    run(1.1);
    EXPECT_EQ(shown, (std::vector<std::string>{"01:01:01", "01:01:00"}));
    struct Case {
        double t;
        bool manyDays, inDay;
        std::string prefix, suffix, want;
    };
    // 90000 s is 86400 + 3600, one day and one hour; without manyDays the hour is left out. Under
    // a day the suffix appears only with inDay, from a day up it appears without it. Negative and
    // NaN times count as 0, and fractions are cut off.
    const Case cases[] = {
        {36000, true, false, "", "", "10:00:00"},
        {59, true, true, "in ", " left", "in 00:00:59 left"},
        {59, true, false, "in ", " left", "in 00:00:59"},
        {90000, true, false, "", " left", "1d1h left"},
        {90000, false, false, "", "", "1d"},
        {-5, true, false, "", "", "00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), true, false, "", "", "00:00:00"},
        {12.9, true, false, "", "", "00:00:12"},
    };
    for (const Case& k : cases) {
        c.SetCountDownTime(k.prefix, k.t, k.suffix, 0, k.manyDays, k.inDay);
        step();
        EXPECT_EQ(text->text, k.want) << k.t;
    }
}

TEST_F(Countdowns, RelativeTimes) {
    auto& c = make<ZqCountdownUtils>();
    struct Case {
        double t;
        std::string want;
    };
    // Only the largest unit is shown, so 90000 s gives "1d ago" without its hour. The first minute
    // has no number at all, and 60 is the first value that does.
    const Case cases[] = {{59, "just now"}, {60, "1m ago"}, {3600, "1h ago"}, {90000, "1d ago"}};
    for (const Case& k : cases) {
        c.SetCountUpTime("ignored", k.t, "", 0, true, false, true);
        step();
        EXPECT_EQ(text->text, k.want) << k.t;
    }
    auto& f = make<ZqFixDigitCountdownUtils>();
    f.SetCountUpTime(60, 0, "%time!", true);
    step();
    EXPECT_EQ(text->text, "1m ago") << "the format text is not used";
}

TEST_F(Countdowns, FixedDigits) {
    auto& f = make<ZqFixDigitCountdownUtils>();
    struct Case {
        double t;
        bool showMinute;
        std::string format, want;
    };
    // At most two units are shown, starting with the largest: 3725 s is 1 h 2 min 5 s and loses
    // the seconds, 90061 s is 1 d 1 h 1 min 1 s and keeps day and hour. showMinute decides whether
    // a zero minute is written. A format can hold %time more than once, or not at all.
    const Case cases[] = {{45, true, "%time", "0m 45s"},
                          {45, false, "%time", "45s"},
                          {3725, true, "left: %time (%time)", "left: 1h 2m (1h 2m)"},
                          {90061, true, "%time", "1d 1h"},
                          {10, true, "no placeholder", "no placeholder"},
                          {10, true, "", ""}};
    for (const Case& k : cases) {
        f.SetCountDownTime(k.t, 0, k.format, k.showMinute);
        step();
        EXPECT_EQ(text->text, k.want) << k.t;
    }
    // A day or more stops the ticking: 90061 stands still.
    f.SetCountDownTime(90061, 0, "%time", true);
    shown.clear();
    run(5);
    EXPECT_EQ(shown, std::vector<std::string>{"1d 1h"});
    EXPECT_FALSE(f.needUpdate);
    EXPECT_EQ(f.leftTime, 90060) << "one tick, then no more";
    EXPECT_EQ(f.tempStr, "1d 1h");
}

TEST_F(Countdowns, FromTwoWithTagSevenTheEndComesWithTheZero) {
    auto& c = make<ZqCountdownUtils>(true);
    std::vector<std::string> atEvent;
    std::vector<int> tags;
    // Stores the text as it stands when the event arrives, which reveals the order within the last
    // tick: the event goes out before the zero is written.
    auto handler = EventIntHandler::from([&](std::int32_t v) {
        tags.push_back(v);
        atEvent.push_back(text->text);
    });
    ZqEventMgr::Instance().Register(ZqEventType::COUNTDOWN_FINISHT, handler);
    c.SetCountDownTime("", 2, "", 7, true, false);
    run(5);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(tags, std::vector<int>{7}) << "once";
    EXPECT_EQ(atEvent, std::vector<std::string>{"00:00:01"}) << "sent in the tick that shows the 0";
    EXPECT_EQ(rich->text, "00:00:00") << "both targets are written";
    // The getter stops at 0 although the field behind it has already run below zero.
    EXPECT_EQ(c.GetLeftTime(), 0);
    EXPECT_LT(c.leftTime, 0);
    ZqEventMgr::Instance().Unregister(ZqEventType::COUNTDOWN_FINISHT, handler);
}

TEST_F(Countdowns, ALimitedCountUpStopsAtItsLimit) {
    auto& c = make<ZqCountdownUtils>();
    int ends = 0;
    auto handler = EventIntHandler::from([&](std::int32_t) { ++ends; });
    ZqEventMgr::Instance().Register(ZqEventType::COUNTDOWN_FINISHT, handler);
    // Counts from 58 to the limit of 60, shown as 00:01:00. The 5 s run goes well past that point,
    // so a count that continued or a second event would be noticed.
    c.SetCountUpTimeWithLimit("", 58, "", 60, 3, true, false, false);
    run(5);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:58", "00:00:59", "00:01:00"}));
    EXPECT_EQ(ends, 1);
    ZqEventMgr::Instance().Unregister(ZqEventType::COUNTDOWN_FINISHT, handler);
}

TEST_F(Countdowns, HiddenTimeIsMadeUp) {
    auto& c = make<ZqCountdownUtils>();
    c.SetCountDownTime("", 100, "", 0, true, false);
    run(0.5);
    EXPECT_EQ(text->text, "00:01:40");
    c.gameObject().setActive(false);
    clock->advance(30);
    // The hidden time is subtracted during activation itself, before another frame: 99 - 30 = 69.
    c.gameObject().setActive(true);
    EXPECT_EQ(c.leftTime, 69) << "100 shown, 99 left, 30 s hidden";
    run(1.1);
    EXPECT_EQ(text->text, "00:01:09");
    // From second 0 of the run too, and a count-up with a limit.
    clock->set(0.2);
    auto& up = make<ZqFixDigitCountdownUtils>();
    up.SetCountUpTimeWithLimit(10, 25, 0, "%time", false);
    up.gameObject().setActive(false);
    clock->advance(30);
    // 10 + 30 would be 40, so the count is held at its limit of 25.
    up.gameObject().setActive(true);
    EXPECT_EQ(up.upStartTime, 25) << "up to the limit";
}

// A tick keeps the remainder of its second: 600 s over frames of 1/60 s end
// within a frame of 600 s.
TEST_F(Countdowns, TenMinutesOverSixtiethsEndWithinAFrame) {
    auto& c = make<ZqCountdownUtils>();
    // Stays at -1 if the event never comes, which the ASSERT below catches.
    int endFrame = -1;
    auto handler = EventIntHandler::from([&](std::int32_t) { endFrame = frames; });
    ZqEventMgr::Instance().Register(ZqEventType::COUNTDOWN_FINISHT, handler);
    c.SetCountDownTime("", 600, "", 1, true, false);
    int start = frames;
    // 600 s are 36000 frames, with five more as a margin. If each tick dropped its remainder and
    // so came just one frame late, the end would be 600 frames off.
    step(600 * 60 + 5);
    ASSERT_GE(endFrame, 0);
    EXPECT_LE(std::abs(endFrame - start - 600 * 60), 1) << endFrame - start;
    ZqEventMgr::Instance().Unregister(ZqEventType::COUNTDOWN_FINISHT, handler);
}

TEST_F(Countdowns, ANewComponentShowsZeroEverySecondAndLanguageChangesReload) {
    auto& f = make<ZqFixDigitCountdownUtils>();
    EXPECT_EQ(f.countdownType, 0);
    run(1.1);
    EXPECT_EQ(f.tempStr, "0m 0s");
    EXPECT_EQ(text->text, "") << "no format text yet";
    // The component ticks already but had no format to write with; the new one takes effect at the
    // next tick without another call.
    f.formatStr = "%time";
    run(1);
    EXPECT_EQ(text->text, "0m 0s");
    ZqLanguage::LoadText(R"({Custom}
Custom:[{"COMMON_M":" min"},{"COMMON_S":" sec"}])");
    // The event clears the text and reloads the units at once; the time returns with the next
    // tick, now in the new units.
    ZqEventMgr::Instance().SendEvent(ZqEventType::LANGUAGE_MODIFIED);
    EXPECT_EQ(text->text, "") << "cleared";
    EXPECT_EQ(f.minuteStr, " min");
    run(1.1);
    EXPECT_EQ(text->text, "0 min 0 sec");
    destroyImmediate(f.gameObject());
    ZqEventMgr::Instance().SendEvent(ZqEventType::LANGUAGE_MODIFIED); // no handler left behind
}

TEST_F(Countdowns, WholeSecondsFromScriptNumbers) {
    struct Case {
        double in;
        std::int32_t out;
    };
    // Fractions are cut toward zero, so -3.7 gives -3. Finite values too large for 32 bits stop at
    // the nearest limit, while infinity and NaN give 0; a plain cast of any of these would be
    // undefined in C++.
    const Case cases[] = {{12.9, 12},
                          {-3.7, -3},
                          {1e12, INT32_MAX},
                          {-1e12, INT32_MIN},
                          {std::numeric_limits<double>::infinity(), 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(ZqCountdownBase::WholeSeconds(c.in), c.out) << c.in;
}

} // namespace
} // namespace zq
