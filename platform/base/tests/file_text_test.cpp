/*
 * Writes files into a temporary directory and checks that readFileText gives back every byte and
 * tells an empty file from a missing one.
 */
#include "platform/base/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zq {
namespace {

namespace fs = std::filesystem;

TEST(FileTextTest, TheWholeFileOrNothing) {
    const fs::path dir = fs::temp_directory_path() / ("zq_file_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The explicit 14 carries the string past its embedded zero byte; without it the text would
    // stop there, after 6 bytes.
    const std::string bytes("line\r\n\0binary\xff", 14);
    std::ofstream(dir / "a.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty", std::ios::binary).flush();
    EXPECT_EQ(readFileText((dir / "a.bin").string()), bytes);
    EXPECT_EQ(readFileText((dir / "empty").string()), "");
    EXPECT_EQ(readFileText((dir / "missing").string()), std::nullopt);
    fs::remove_all(dir);
}

} // namespace
} // namespace zq
