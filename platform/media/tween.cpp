/*
 * Runs tweens from elapsed time to values, and sequences that drive other tweens in the same way.
 * Advancing adds to the elapsed time, from which the delay, the loop number and the position
 * inside the loop are worked out afresh; that position goes to a virtual sampling method. A plain
 * tween eases it and calls its setter, while a sequence turns it into a step for each child.
 * Jumping to a time uses the same path with the tween's own callbacks kept silent.
 */
#include "platform/media/tween.h"

#include <algorithm>
#include <cmath>

namespace zq {

void Tween::Advance(float dt) {
    // Written as a negated comparison so that NaN is refused along with negative steps.
    if (!isActive() || paused_ || !(dt >= 0)) return;
    elapsed_ += dt;
    sampleAt(elapsed_, true);
}

void Tween::Goto(float time) {
    killed_ = false;
    complete_ = false;
    loopsDone_ = 0;
    elapsed_ = std::max(0.0f, time);
    OnLoopStart();
    sampleAt(elapsed_, false);
}

void Tween::Kill(bool complete) {
    if (!isActive()) return;
    if (complete) {
        // An even number of yoyo loops ends back at the start, so completing early must land on 0
        // and not on the full duration.
        Sample(loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0 : duration_);
        complete_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
    ended();
}

void Tween::ended() {
    if (endNotified_) return;
    endNotified_ = true;
    if (onKill_) {
        // Moved out first: the callback may drop the last hold on this tween's
        // owner, and it runs once.
        auto f = std::move(onKill_);
        f();
    }
}

void Tween::Sample(float x) {
    // A zero-length tween has no fraction to take, so it goes straight to its end value.
    if (setter_) setter_(evaluateEase(ease_, duration_ > 0 ? x / duration_ : 1));
}

void Tween::sampleAt(float total, bool fire) {
    float t = total - delay_;
    if (t < 0) return;
    if (fire && !started_) {
        started_ = true;
        if (onStart_) onStart_();
    }
    float len = duration_;
    // A time right on a boundary belongs to the next loop. With no length to divide by, a finite
    // tween counts its loops as done and ends on its first sample.
    long loop = len > 0 ? static_cast<long>(std::floor(t / len)) : (loops_ < 0 ? 0 : loops_);
    if (loops_ > 0 && loop >= loops_) {
        for (; loopsDone_ < loops_ - 1; ++loopsDone_) {
            // Loops passed over inside one step still end (and restart) in order.
            Sample(loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1 ? 0 : len);
            if (fire && onStep_) onStep_();
            OnLoopStart();
        }
        Sample(loopType_ == LoopType::Yoyo && loops_ % 2 == 0 ? 0 : len);
        complete_ = true;
        if (fire && onUpdate_) onUpdate_();
        if (fire && onStep_) onStep_();
        if (fire && onComplete_) onComplete_();
        if (fire) ended();
        return;
    }
    // A large step may cross several loops: with a length of 1, going from 0.5 to 2.25 ends two
    // loops here and then samples 0.25.
    for (; loopsDone_ < loop; ++loopsDone_) {
        Sample(loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1 ? 0 : len);
        if (fire && onStep_) onStep_();
        OnLoopStart();
    }
    float in = t - static_cast<float>(loop) * len;
    // Odd yoyo loops run backwards: 1.25 into loops of length 1 is 0.25 into the second, sampled
    // at 0.75.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) in = len - in;
    Sample(in);
    if (fire && onUpdate_) onUpdate_();
}

namespace {
float lerpValue(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

FloatTween::FloatTween(float from, float to, float duration, ValueSetter set)
    : Tween(duration, nullptr), from_(std::make_shared<float>(from)), to_(to), set_(std::move(set)) {
    // The setter reads the start through a shared cell, so From() can move it.
    setter_ = [from = from_, to, s = set_](float f) {
        if (s) s(lerpValue(*from, to, f));
    };
}

FloatTween& FloatTween::From(float fromValue, bool setImmediately) {
    *from_ = fromValue;
    if (setImmediately && set_) set_(fromValue);
    return *this;
}

ColorTween::ColorTween(Color from, Color to, float duration, ValueSetter set)
    : Tween(duration, nullptr), from_(std::make_shared<Color>(from)), to_(to), set_(std::move(set)) {
    setter_ = [from = from_, to, s = set_](float f) {
        if (!s) return;
        const Color& a = *from;
        s(Color{lerpValue(a.r, to.r, f), lerpValue(a.g, to.g, f), lerpValue(a.b, to.b, f),
                lerpValue(a.a, to.a, f)});
    };
}

ColorTween& ColorTween::FromAlpha(float fromAlpha, bool setImmediately) {
    *from_ = Color{to_.r, to_.g, to_.b, fromAlpha};
    if (setImmediately && set_) set_(*from_);
    return *this;
}

float Sequence::span(const Tween& t) {
    int loops = t.loops() < 0 ? 1 : t.loops();
    return t.delay() + t.duration() * static_cast<float>(loops);
}

// Marks the child as nested, since the sequence supplies its time. The end can grow but not
// shrink: a 0.5 s child put at 0.25 in a 1.5 s sequence leaves it at 1.5.
Sequence& Sequence::Insert(float at, TweenPtr t) {
    if (!t) return *this;
    t->nested_ = true;
    at = std::max(0.0f, at);
    end_ = std::max(end_, at + span(*t));
    duration_ = end_;
    items_.push_back({at, std::move(t), nullptr});
    return *this;
}

Sequence& Sequence::Append(TweenPtr t) { return Insert(end_, std::move(t)); }

Sequence& Sequence::AppendInterval(float s) {
    end_ += std::max(0.0f, s);
    duration_ = end_;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    // Placed at the current end and takes no time, so whatever is appended next starts at the same
    // moment.
    items_.push_back({end_, nullptr, std::move(f)});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    at = std::max(0.0f, at);
    end_ = std::max(end_, at);
    duration_ = end_;
    items_.push_back({at, nullptr, std::move(f)});
    return *this;
}

void Sequence::Sample(float x) {
    for (auto& it : items_) {
        float local = x - it.at;
        if (local < 0) continue;
        if (it.tween) {
            float s = span(*it.tween);
            if (it.tween->isComplete() && local >= s) continue; // already at its end
            // The child gets the difference between where it should be and where it is, capped at
            // its span. For a child at 0.25, sampling 0.5 makes its elapsed time 0.25.
            it.tween->Advance(std::min(local, s) - it.tween->elapsed());
        } else if (!it.fired) {
            it.fired = true;
            if (it.callback) it.callback();
        }
    }
}

// Lets callbacks fire again in the new loop and rewinds the children, which also clears their
// finished state so that they can advance once more.
void Sequence::OnLoopStart() {
    for (auto& it : items_) {
        it.fired = false;
        if (it.tween) it.tween->Goto(0);
    }
}

} // namespace zq
