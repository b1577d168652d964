/*
 * Takes an flock without waiting on a file in the given folder when constructed, and keeps the
 * descriptor open until destruction, where closing it releases the lock.
 */
#include "app/persistent_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zq::app {

PersistentFolderLock::PersistentFolderLock(const std::string& folder) {
    const std::string path = folder + "/" + kFileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd_);
    // Stops the destructor closing the descriptor twice.
    fd_ = -1;
    state_ = err == EWOULDBLOCK ? State::HeldByOther : State::NotPossible;
    reason_ = std::strerror(err);
}

PersistentFolderLock::~PersistentFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace zq::app
