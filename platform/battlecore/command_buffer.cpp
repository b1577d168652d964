/*
 * Collects bytes in one vector while the reader uses the other; pop() swaps the two.
 */
#include "platform/battlecore/command_buffer.h"

#include <stdexcept>
#include <string>

namespace zq::battlecore {

void CommandBuffer::append(const unsigned char* bytes, std::size_t n) {
    // Exactly 67108864 bytes still fit, and a refusal leaves the pending bytes as they were.
    if (pending_.size() + n > kMaxPendingBytes)
        throw std::length_error("the battle buffer holds " + std::to_string(pending_.size()) +
                                " bytes that nobody popped; " + std::to_string(n) +
                                " more would pass its limit of " + std::to_string(kMaxPendingBytes));
    appendUnchecked(bytes, n);
}

void CommandBuffer::appendUnchecked(const unsigned char* bytes, std::size_t n) {
    pending_.insert(pending_.end(), bytes, bytes + n);
}

const unsigned char* CommandBuffer::pop(std::int32_t* length) {
    // The swap keeps both allocations: steady frames allocate nothing.
    handedOut_.swap(pending_);
    // After the swap this vector holds the previous pop's bytes, which end here.
    pending_.clear();
    if (length) *length = static_cast<std::int32_t>(handedOut_.size());
    // An empty vector may give a null data(), hence a byte to point at.
    static const unsigned char kEmpty = 0;
    return handedOut_.empty() ? &kEmpty : handedOut_.data();
}

} // namespace zq::battlecore
