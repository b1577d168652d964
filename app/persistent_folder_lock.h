#pragma once
#include <string>

namespace zq::app {

// An exclusive lock on the persistent folder for the whole run: a second
// client on the same folder would unpack and swap the same files under the
// first. The lock is a file in the folder held with flock, so the kernel
// gives it back when the process ends, however it ends. Tools that only read
// the folder do not take it.
class PersistentFolderLock {
public:
    enum class State {
        Held,        // this process has the folder
        HeldByOther, // another client runs on it
        NotPossible, // the lock file cannot be made (a read-only folder): nothing to protect
    };

    explicit PersistentFolderLock(const std::string& folder);
    ~PersistentFolderLock();
    PersistentFolderLock(const PersistentFolderLock&) = delete;
    PersistentFolderLock& operator=(const PersistentFolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not held (for the one line the client writes).
    const std::string& reason() const { return reason_; }

    static constexpr const char* kFileName = ".zq_client.lock";

private:
    int fd_ = -1;
    State state_ = State::NotPossible;
    std::string reason_;
};

} // namespace zq::app
