#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace zq {

// The byte-wise script scramble: byte i ^= key[i % keyLen]. Its own inverse.
// keyLen must be within 1 and the key's length.
template <class Byte>
void scrambleScript(Byte* data, std::size_t size, const std::uint8_t* key, std::size_t keySize,
                    std::size_t keyLen) {
    if (size == 0) return;
    if (keyLen < 1 || keyLen > keySize)
        throw std::invalid_argument("script key length must be within 1 and the key size");
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<Byte>(static_cast<std::uint8_t>(data[i]) ^ key[i % keyLen]);
}

} // namespace zq
