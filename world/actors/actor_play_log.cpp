/*
 * Stores what actors play in a log attached to the current engine, appending each record before
 * showing it to the sink, and drops records when no engine is current.
 */
#include "world/actors/actor_play_log.h"

#include "platform/engine/engine.h"

namespace zq {

ActorPlayLog* ActorPlayLog::current() {
    Engine* e = Engine::tryCurrent();
    return e ? &e->extension<ActorPlayLog>() : nullptr;
}

void ActorPlayLog::record(const std::string& actor, std::string what) {
    ActorPlayLog* log = current();
    if (!log) return;
    log->plays_.push_back({actor, std::move(what)});
    if (log->sink) log->sink(log->plays_.back());
}

} // namespace zq
