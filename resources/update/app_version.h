#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq {

// A version text that cannot be compared: fewer than three dot-separated
// parts, or a part that is not a decimal 32-bit integer.
class VersionFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Application version texts "major.minor.patch[.more]". Only the first three
// parts count, folded into one number major*1000000 + minor*1000 + patch, so a
// part of 1000 or more carries into the next one (1.2.1000 equals 1.3.0).
// The fold is done in 64 bits and wrapped to 32 bits explicitly, which keeps
// the comparison of very large parts the same as the servers' own tools make it.
class AppVersion {
public:
    // Throws VersionFormatError.
    static std::int32_t Value(std::string_view version);
    // -1 when a is lower, 0 when equal, 1 when higher; throws VersionFormatError.
    static int Compare(std::string_view a, std::string_view b);
};

} // namespace zq
