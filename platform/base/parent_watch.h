#pragma once

namespace zq {

// A program started by a launcher script ends with it, even when the script
// is killed outright and its own clean-up never runs: when ZQ_PARENT_PID
// names the launcher, the process gets SIGTERM (its clean stop) as soon as
// its parent ends, or at once when the launcher has ended already. The
// variable is taken out of the environment, so that what the process starts
// in turn keeps its own lifetime. Call once, after the SIGTERM handler is in
// place.
void stopWithLauncher();

} // namespace zq
