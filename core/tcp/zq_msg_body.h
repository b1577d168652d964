#pragma once
#include <memory>
#include <string>

namespace zq {

// One outgoing game-server message. Name stays on this side (it picks out
// the latency probe and marks empty entries); Content is what is sent.
// Bodies are pooled: taken on the main thread, given back by the worker.
class ZqMsgBody {
public:
    std::string Name;
    std::string Content;

    // A body from the pool, both fields empty.
    static std::unique_ptr<ZqMsgBody> Create();
    // Clears both fields and returns the body to the pool.
    static void Dispose(std::unique_ptr<ZqMsgBody> body);
};

} // namespace zq
