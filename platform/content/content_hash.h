#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::content {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits: the identity of
// a bundle's contents and of a catalog's text.
std::string contentHash(const void* data, std::size_t n);
inline std::string contentHash(std::string_view s) { return contentHash(s.data(), s.size()); }

} // namespace zq::content
