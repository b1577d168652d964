/*
 * Polls a content operation once a frame and ends only when it is done; after a failure or a
 * timeout it reports, releases the handle and idles for good.
 */
#include "resources/update/content_wait.h"

#include "platform/content/content_system.h"

namespace zq {

using content::ContentSystem;
using content::OperationStatus;

Routine ContentWait::operator()(std::shared_ptr<content::ContentOperation> h) const {
    // The callbacks are copied: the wait may outlive the object it was made from.
    const ContentWait w = *this;
    const double startedAt = w.now();
    for (;;) {
        const bool failedDone = h->isDone() && h->status() == OperationStatus::Failed && w.haltOnFailedDone;
        if (h->isDone() && !failedDone) {
            if (w.done) w.done(*h);
            co_return;
        }
        const double waited = w.now() - startedAt;
        // A failed status on a handle not yet done halts in either mode; haltOnFailedDone matters
        // only once it is done.
        if (failedDone || waited > kLimitSeconds || h->status() == OperationStatus::Failed) {
            if (w.failed) w.failed(*h);
            // Released after the failed callback, which still reads the handle.
            if (auto* cs = ContentSystem::current()) cs->release(h);
            if (w.halted) w.halted(waited);
            for (;;) {
                if (w.stuck) w.stuck();
                // Yielding here keeps the endless loop from blocking the frame.
                co_await nextFrame();
            }
        }
        if (w.waiting) w.waiting(*h);
        co_await nextFrame();
    }
}

} // namespace zq
