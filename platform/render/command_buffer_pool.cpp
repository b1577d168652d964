/*
 * Recycles command buffers through a free list held by the current engine. Get takes the last
 * buffer given back, or makes one when the list is empty, and Release returns it; outstanding
 * counts the difference between the two.
 */
#include "platform/render/command_buffer_pool.h"

#include "platform/engine/engine.h"

namespace zq {

namespace {
// Per engine, so a test's buffers do not outlive it.
struct Pool {
    explicit Pool(Engine&) {}
    std::vector<std::unique_ptr<CommandBuffer>> free;
    int outstanding = 0;
};
Pool& pool() { return Engine::current().extension<Pool>(); }
} // namespace

std::unique_ptr<CommandBuffer> CommandBufferPool::Get(const std::string& name) {
    Pool& p = pool();
    std::unique_ptr<CommandBuffer> b;
    if (p.free.empty()) {
        b = std::make_unique<CommandBuffer>();
    } else {
        b = std::move(p.free.back());
        p.free.pop_back();
    }
    b->name = name;
    b->Clear();
    ++p.outstanding;
    return b;
}

void CommandBufferPool::Release(std::unique_ptr<CommandBuffer> buffer) {
    // A null buffer leaves the count alone, since none came back.
    if (!buffer) return;
    Pool& p = pool();
    // Clearing now, not just at the next Get, lets go of the materials and meshes the commands
    // share while the buffer lies idle.
    buffer->Clear();
    p.free.push_back(std::move(buffer));
    --p.outstanding;
}

int CommandBufferPool::outstanding() { return pool().outstanding; }

} // namespace zq
