#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::battlecore {

// The frame's command buffer: records in the order they were written.
// pop() hands over everything pending; the bytes it handed out stay as they
// are until the next pop(), so records written while the client drains them
// (its handlers run scripts that write more) wait for the next frame.
class CommandBuffer {
public:
    // What may wait before a pop: a limit, so that a script that writes
    // without a drain gets an error instead of taking the memory.
    static constexpr std::size_t kMaxPendingBytes = 64u << 20;

    // Appends bytes; throws std::length_error when the limit would be passed.
    void append(const unsigned char* bytes, std::size_t n);
    // Appends without the limit (the replay's frames, already capped).
    void appendUnchecked(const unsigned char* bytes, std::size_t n);
    // The pending bytes become the handed-out ones; never null.
    const unsigned char* pop(std::int32_t* length);
    // Forgets what is pending; what was handed out stays readable.
    void clearPending() { pending_.clear(); }
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    std::vector<unsigned char> pending_;
    std::vector<unsigned char> handedOut_;
};

} // namespace zq::battlecore
