#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zq::parlo {

// A user's title: shown only until its end time (Unix ms).
struct UserTitle {
    std::optional<std::string> text;
    std::int64_t expireTime = 0;

    bool operator==(const UserTitle&) const = default;
    std::string ToString() const;
    std::string ToString(std::int64_t nowMs) const;
    // Whole seconds left, rounded up; zero or less once expired.
    float GetLeftTimeM() const;
    float GetLeftTimeM(std::int64_t nowMs) const;
};

} // namespace zq::parlo
