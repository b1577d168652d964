/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so a
 * reader finds the old content or the new, never a part.
 */
#include "resources/hotupdate/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace zq {

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes) {
    const std::string tmp = target.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only some of the bytes, so the loop continues from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename makes it visible.
    bool ok = ::fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed fsync.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    const auto parent = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace zq
