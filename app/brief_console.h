#pragma once
#include "platform/base/log.h"

namespace zq::app {

// The brief console: what a person following a run wants to see as it
// happens. Every warning and error, every line a script wrote (the demo's
// and a user's own print), and the host's lines that tell the run's story:
// the client's own ("zq_client: ..."), the start-up chain's events (but not
// their progress figures, which the loading screen's lines show) and the
// loading screen's, the announcement board's, the chat window's, the
// media's and the battle's.
// Everything else stays in the full log.
bool shownOnBriefConsole(const LogEntry& e);

} // namespace zq::app
