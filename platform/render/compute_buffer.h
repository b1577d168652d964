#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace zq {

enum class ComputeBufferType { Default = 0, Raw = 1, Append = 2, Counter = 4, Constant = 8, Structured = 16 };

// A GPU buffer of count elements of stride bytes. Its bytes are kept so that
// tests read exactly what a shader would; nothing is uploaded.
class ComputeBuffer {
public:
    ComputeBuffer(int count, int stride, ComputeBufferType type = ComputeBufferType::Default)
        : count_(count < 0 ? 0 : count), stride_(stride < 1 ? 1 : stride), type_(type),
          bytes_(static_cast<std::size_t>(count_) * static_cast<std::size_t>(stride_), 0) {}

    int count() const { return count_; }
    int stride() const { return stride_; }
    ComputeBufferType type() const { return type_; }
    bool IsValid() const { return !released_; }

    // Copies whole elements in from the start; more bytes than the buffer
    // holds is the caller's fault and is refused.
    template <class T>
    void SetData(std::span<const T> elements) {
        const std::size_t n = elements.size_bytes();
        if (n > bytes_.size())
            throw std::out_of_range("ComputeBuffer::SetData: more data than the buffer holds");
        const auto* src = reinterpret_cast<const std::uint8_t*>(elements.data());
        std::copy(src, src + n, bytes_.begin());
    }
    // Frees the device memory; the bytes stay readable for tests.
    void Release() { released_ = true; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    int count_;
    int stride_;
    ComputeBufferType type_;
    std::vector<std::uint8_t> bytes_;
    bool released_ = false;
};

} // namespace zq
