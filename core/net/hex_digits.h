/*
 * Turns ASCII hexadecimal digits into numbers and rejects any header length other than 4 or 8
 * digits.
 */
#pragma once
#include "core/net/zq_frame_format.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace zq::net_detail {

inline void checkForm(const FrameForm& form) {
    if (form.TcpMsgLen != 4 && form.TcpMsgLen != 8) throw std::invalid_argument("TcpMsgLen must be 4 or 8");
}

inline int hexDigit(std::uint8_t c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits only: no sign, prefix or blanks.
inline bool parseHex(std::span<const std::uint8_t> digits, std::uint32_t& value) noexcept {
    // An empty span succeeds with 0. After a bad digit, value keeps what came before it, so use it
    // only on true. More than eight digits would push the first ones out.
    value = 0;
    for (const std::uint8_t c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return false;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return true;
}

} // namespace zq::net_detail
