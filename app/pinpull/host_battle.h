#pragma once
#include "core/events/zq_event_handlers.h"

namespace zq::app {

// Stands in for the game that hosts the mini-game in a battle level: a
// battle (9103) locks the pins (9106 0) and is won a given number of frames
// later (9106 1, then 9104); the chest then opened (9105) ends the level,
// since a battle level's win reaches only the host. Counting frames, not
// seconds, keeps a run's lines on the same frames.
class HostBattle {
public:
    explicit HostBattle(long long framesToWin);
    ~HostBattle();
    HostBattle(const HostBattle&) = delete;
    HostBattle& operator=(const HostBattle&) = delete;

    // Before each frame's step: ends a battle whose time has come.
    void beforeFrame(long long frame);
    // The frame the chest opened in, or -1.
    long long chestFrame() const { return chestFrame_; }

private:
    long long framesToWin_;
    long long frame_ = 0;
    long long winAt_ = -1;
    long long chestFrame_ = -1;
    EventNoneHandler battle_;
    EventObjectHandler chest_;
};

} // namespace zq::app
