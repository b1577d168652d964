#pragma once
#include "platform/engine/color.h"
#include "platform/media/ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

enum class LoopType { Restart = 0, Yoyo = 1 };

// One animated value over a duration, or (as a sequence) a timeline of
// tweens and intervals. A tween is advanced by its manager with game time;
// after its delay it samples its setter with the eased fraction. Loops: n
// plays n times, -1 for ever; a restart begins again from the start value.
// Kill stops it where it is (optionally completing it first: the end value
// and onComplete). onComplete runs once, after the last loop.
//
// Callbacks: onStart when it first samples (after its delay), onUpdate after
// every sample of a step, onStepComplete after each loop, onComplete after the
// last one, onKill once when it stops playing (completed or killed).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Setter = std::function<void(float fraction)>;
    Tween(float duration, Setter setter)
        : duration_(duration > 0 ? duration : 0), setter_(std::move(setter)) {}
    virtual ~Tween() = default;

    Tween& SetDelay(float s) {
        delay_ = s > 0 ? s : 0;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    Tween& OnStepComplete(std::function<void()> f) {
        onStep_ = std::move(f);
        return *this;
    }
    Tween& OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& OnKill(std::function<void()> f) {
        onKill_ = std::move(f);
        return *this;
    }
    // A relative tween's end value is its start value plus the value it was
    // given (for the tweens of TweenManager's targets).
    Tween& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    bool isRelative() const { return relative_; }
    // Placed in a sequence: the sequence plays it, so a manager that was
    // given it too leaves it alone.
    bool isNested() const { return nested_; }
    // The object the tween animates, by identity only (never dereferenced):
    // TweenManager::KillTarget stops every tween of that object.
    Tween& SetTarget(const void* target) {
        target_ = target;
        return *this;
    }
    const void* target() const { return target_; }

    const std::string& id() const { return id_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    bool isActive() const { return !killed_ && !complete_; }
    // A paused tween stays where it is, keeps its place with its manager
    // and goes on from there once played again.
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool isPlaying() const { return isActive() && !paused_; }
    bool isComplete() const { return complete_; }
    float elapsed() const { return elapsed_; }

    // Advances by dt seconds of game time.
    void Advance(float dt);
    // Moves to a time since its start (delay included) without callbacks.
    void Goto(float time);
    void Kill(bool complete = false);

    // One loop's value at a time within it, for sequences.
    virtual void Sample(float timeInLoop);
    // Called when a loop begins again (sequences reset their children).
    virtual void OnLoopStart() {}

protected:
    float duration_;
    Setter setter_;

private:
    void sampleAt(float total, bool fire);
    void ended();
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::string id_;
    const void* target_ = nullptr;
    std::function<void()> onComplete_, onStep_, onStart_, onUpdate_, onKill_;
    float elapsed_ = 0;
    int loopsDone_ = 0;
    bool killed_ = false, complete_ = false, paused_ = false;
    bool relative_ = false, started_ = false, endNotified_ = false, nested_ = false;
    friend class Sequence;
};
using TweenPtr = std::shared_ptr<Tween>;

// A tween of one float from a start value to an end value, handing each
// sampled value to its setter. From() turns it round: it then runs from the
// given value to its end value.
class FloatTween : public Tween {
public:
    using ValueSetter = std::function<void(float value)>;
    FloatTween(float from, float to, float duration, ValueSetter set);
    float startValue() const { return *from_; }
    float endValue() const { return to_; }
    // With setImmediately the setter gets fromValue at once.
    FloatTween& From(float fromValue, bool setImmediately);

private:
    std::shared_ptr<float> from_;
    float to_;
    ValueSetter set_;
};
using FloatTweenPtr = std::shared_ptr<FloatTween>;

// A tween of a colour. From() with an alpha runs from the end colour at that
// alpha to the end colour.
class ColorTween : public Tween {
public:
    using ValueSetter = std::function<void(const Color& value)>;
    ColorTween(Color from, Color to, float duration, ValueSetter set);
    const Color& startValue() const { return *from_; }
    const Color& endValue() const { return to_; }
    ColorTween& FromAlpha(float fromAlpha, bool setImmediately);

private:
    std::shared_ptr<Color> from_;
    Color to_;
    ValueSetter set_;
};
using ColorTweenPtr = std::shared_ptr<ColorTween>;

// A timeline: tweens placed at times (Append after the current end, Insert at
// a time, AppendInterval for a gap). Its duration is the latest end; the
// children's own delays count within it and their own loops are played out
// within their place (a child looping for ever is treated as one loop). A
// child made by one of TweenManager's DO... calls leaves the manager's loop:
// only the sequence advances it.
class Sequence : public Tween {
public:
    Sequence() : Tween(0, nullptr) {}
    Sequence& Append(TweenPtr t);
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendInterval(float s);
    Sequence& AppendCallback(std::function<void()> f);
    // A callback at a time of its own; the sequence lasts at least that long.
    Sequence& InsertCallback(float at, std::function<void()> f);
    void Sample(float timeInLoop) override;
    void OnLoopStart() override;

private:
    struct Item {
        float at;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    static float span(const Tween& t);
    std::vector<Item> items_;
    float end_ = 0;
};
using SequencePtr = std::shared_ptr<Sequence>;

} // namespace zq
