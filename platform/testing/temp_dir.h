#pragma once
#include <filesystem>
#include <string>

namespace zq::test_support {

// A fresh, empty folder for one test, removed with everything in it when the
// object goes. Its name carries the prefix, the process and the running
// test's name, so parallel test programs and tests never share one.
class TempDir {
public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

} // namespace zq::test_support
