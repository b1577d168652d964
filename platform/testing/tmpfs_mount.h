#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>

namespace zq::test_support {

// A small tmpfs mounted on a folder for as long as the object lives, so that
// a test meets a full or read-only disk as a device would. Mounting needs
// the right to mount, which CI usually lacks: tryMount() then gives nothing
// and the test takes its other route.
class TmpfsMount {
public:
    // The folder is made when missing. Read-only: the file system refuses every write.
    static std::unique_ptr<TmpfsMount> tryMount(const std::filesystem::path& folder, std::size_t bytes,
                                                bool readOnly = false);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    explicit TmpfsMount(std::filesystem::path p) : path_(std::move(p)) {}
    std::filesystem::path path_;
};

} // namespace zq::test_support
