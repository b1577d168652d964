#pragma once
#include "platform/engine/routine.h"

#include <functional>
#include <string>

namespace zq::content {

enum class OperationStatus { None, Succeeded, Failed };

// A handle of the content system: done once, on the main thread, with a
// status; the holder gives it back with ContentSystem::release.
class ContentOperation : public AsyncOperation {
public:
    OperationStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    bool released() const { return released_; }

    // Ends the operation (once; later calls are ignored) and runs its listeners.
    void finish(OperationStatus s, std::string error = {}) {
        if (isDone()) return;
        status_ = s;
        error_ = std::move(error);
        complete();
    }
    void markReleased() { released_ = true; }

    // Drives the operation inside the caller until it is done (set by the system).
    std::function<void()> driveToEnd;

private:
    OperationStatus status_ = OperationStatus::None;
    std::string error_;
    bool released_ = false;
};

} // namespace zq::content
