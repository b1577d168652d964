/*
 * Builds a per-test folder under the system's temporary directory.
 */
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <system_error>

namespace zq::test_support {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::string name = prefix + "_" + std::to_string(::getpid());
    // Null when no test is running; the name is then just the prefix and process id.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_'; // parameterised test names
    path_ = fs::temp_directory_path() / name;
    // Process ids get reused, so a folder left by an earlier run could otherwise bring its files
    // along.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec; // a failed clean-up must not end the test program
    fs::remove_all(path_, ec);
}

} // namespace zq::test_support
