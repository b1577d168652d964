#pragma once
// File helpers for test programs: whole files in and out, as bytes or text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zq::test_support {

using Bytes = std::vector<std::uint8_t>;

// The whole file; a file that cannot be opened fails the running test and
// reads as empty.
Bytes readBytes(const std::filesystem::path& p);
std::string readText(const std::filesystem::path& p);

// Replaces the file with exactly these bytes, making its folder when missing.
void writeBytes(const std::filesystem::path& p, const Bytes& b);
void writeText(const std::filesystem::path& p, std::string_view text);

} // namespace zq::test_support
