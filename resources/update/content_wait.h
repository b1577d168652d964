#pragma once
#include "platform/engine/routine.h"

#include <functional>
#include <memory>

namespace zq {

namespace content {
class ContentOperation;
}

// How an update chain waits for a content operation, shared by the start-up
// chain and the preview's: once a frame until the handle is done; a handle
// that failed or is still running after kLimitSeconds of real time is given
// back to the content system and the wait never ends (the chain halts until
// its restart). The callbacks say what each chain reports.
struct ContentWait {
    static constexpr double kLimitSeconds = 60;
    // Real time in seconds.
    std::function<double()> now;
    // Each frame the handle is still running (the progress bar, a line).
    std::function<void(const content::ContentOperation&)> waiting;
    // The handle ended the wait by finishing.
    std::function<void(const content::ContentOperation&)> done;
    // The handle failed or ran out of time (before it is given back), then
    // the chain's failure event, with the seconds waited.
    std::function<void(const content::ContentOperation&)> failed;
    std::function<void(double waited)> halted;
    // Each frame after the halt.
    std::function<void()> stuck;
    // A handle that is done with a failed status halts the chain too (the
    // start-up chain takes it as done and goes on).
    bool haltOnFailedDone = false;

    Routine operator()(std::shared_ptr<content::ContentOperation> h) const;
};

} // namespace zq
