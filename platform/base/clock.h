#pragma once
#include <chrono>
#include <cstdint>

namespace zq {

// Real time since start-up; the app uses the steady clock, tests a manual one.
class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double secondsSinceStart() const = 0;
};

class SteadyRealClock final : public RealClock {
public:
    SteadyRealClock() : start_(std::chrono::steady_clock::now()) {}
    double secondsSinceStart() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualRealClock final : public RealClock {
public:
    double secondsSinceStart() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 4; // 0 = Sunday
    int dayOfYear = 1;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Wall-clock date and time with the device's time zone.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t unixMillis() const = 0;
    virtual int utcOffsetMinutes() const = 0;
    DateTime utc() const;
    DateTime local() const;
    static DateTime fromUnixMillis(std::int64_t ms);
    // The given calendar date and time with the day of week and of year worked
    // out. A field past its range carries into the next (month 13 is January
    // of the next year, hour 24 the next day), as the same sum of milliseconds.
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t unixMillis() const override;
    int utcOffsetMinutes() const override;
};

class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(std::int64_t unixMillis = 0, int utcOffsetMinutes = 0)
        : ms_(unixMillis), offset_(utcOffsetMinutes) {}
    std::int64_t unixMillis() const override { return ms_; }
    int utcOffsetMinutes() const override { return offset_; }
    void set(std::int64_t unixMillis) { ms_ = unixMillis; }
    void advanceMillis(std::int64_t ms) { ms_ += ms; }
    void setOffset(int minutes) { offset_ = minutes; }

private:
    std::int64_t ms_;
    int offset_;
};

// The engine's frame clock: game time advances by the real frame time scaled
// by the time scale; the unscaled figures ignore it.
class GameTime {
public:
    void beginFrame(double unscaledDelta);

    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float s) { fixedDelta_ = s; }
    // Accumulated fixed time, which the player loop steps towards game time.
    double fixedTime() const { return fixedTime_; }
    void advanceFixed() { fixedTime_ += fixedDelta_; }
    // Moves fixed time forward to t without steps: the game time a catch-up
    // gave up on is not simulated later.
    void skipFixedTo(double t) {
        if (t > fixedTime_) fixedTime_ = t;
    }
    // Frames begun so far; 0 before the first frame.
    std::int64_t frameCount() const { return frames_; }

private:
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1, fixedDelta_ = 0.02f;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace zq
