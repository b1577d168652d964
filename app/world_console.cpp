/*
 * While the component lives, sends what the current actor play log records to the engine log;
 * without a current log, both hooks do nothing.
 */
#include "app/world_console.h"

#include "platform/base/log.h"
#include "world/actors/actor_play_log.h"

namespace zq::app {

void WorldConsole::awake() {
    if (ActorPlayLog* plays = ActorPlayLog::current())
        plays->sink = [](const ActorPlay& p) { EngineLog::instance().info("world: " + p.actor + " " + p.what); };
}

void WorldConsole::onDestroy() {
    if (ActorPlayLog* plays = ActorPlayLog::current()) plays->sink = nullptr;
}

} // namespace zq::app
