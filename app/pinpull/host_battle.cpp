/*
 * Plays the host's side of a battle by counting frames. The constructor registers two handlers
 * that capture this, so the destructor has to unregister the same two. The battle handler locks
 * the pins and sets winAt_; beforeFrame, called with the current frame number, frees them and
 * sends the battle's end once that frame is reached.
 */
#include "app/pinpull/host_battle.h"

#include "core/events/zq_event_mgr.h"
#include "minigame/play/play_types.h"
#include "platform/base/log.h"
#include "platform/base/value.h"
#include "platform/engine/math.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zq::app {

using minigame::PlayEvents;

HostBattle::HostBattle(long long framesToWin) : framesToWin_(framesToWin) {
    battle_ = EventNoneHandler::from([this] {
        ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, std::int32_t{0});
        // With framesToWin_ 30, a battle starting in frame 100 is won in beforeFrame(130).
        winAt_ = frame_ + framesToWin_;
        EngineLog::instance().info("pinpull: battle starts (9103), pins locked");
    });
    chest_ = EventObjectHandler::from([this](const Value& at) {
        const auto p = at.unbox<Vector3>();
        char line[96];
        std::snprintf(line, sizeof line, "pinpull: chest open (9105) at (%.0f, %.0f) on the screen", p ? p->x : 0.0f,
                      p ? p->y : 0.0f);
        EngineLog::instance().info(line);
        if (chestFrame_ < 0) chestFrame_ = frame_;
    });
    ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_TRIGGER_BATTLE, battle_);
    ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_OPEN_CHEST, chest_);
}

HostBattle::~HostBattle() {
    ZqEventMgr::Instance().Unregister(PlayEvents::DUNGEON_TRIGGER_BATTLE, battle_);
    ZqEventMgr::Instance().Unregister(PlayEvents::DUNGEON_OPEN_CHEST, chest_);
}

void HostBattle::beforeFrame(long long frame) {
    frame_ = frame;
    if (winAt_ < 0 || frame < winAt_) return;
    // Cleared before the events go out, so a battle started by one of their handlers keeps its own
    // winAt_.
    winAt_ = -1;
    EngineLog::instance().info("pinpull: battle won (9104), pins free");
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, std::int32_t{1});
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_BATTLE_END);
}

} // namespace zq::app
