#pragma once
#include <cstdint>

namespace zq::json {

// A 128-bit content hash as four words, first word first in its text form.
// Only the data layer carries these, so it lives here rather than with the
// engine's maths and colour kinds.
struct Hash128 {
    std::uint32_t m_u32_0 = 0, m_u32_1 = 0, m_u32_2 = 0, m_u32_3 = 0;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

} // namespace zq::json
