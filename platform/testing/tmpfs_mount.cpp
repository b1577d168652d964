#include "platform/testing/tmpfs_mount.h"

#include <sys/mount.h>

#include <string>

namespace zq::test_support {

std::unique_ptr<TmpfsMount> TmpfsMount::tryMount(const std::filesystem::path& folder, std::size_t bytes,
                                                 bool readOnly) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("zq_test_tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0)
        return nullptr;
    return std::unique_ptr<TmpfsMount>(new TmpfsMount(folder));
}

TmpfsMount::~TmpfsMount() {
    // Lazily, so that a file a failed test left open does not keep it mounted.
    ::umount2(path_.c_str(), MNT_DETACH);
}

} // namespace zq::test_support
