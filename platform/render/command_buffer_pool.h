#pragma once
#include "platform/render/command_buffer.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// Command buffers that passes take for one frame's recording and give back,
// so a pass that runs every frame makes none. Main thread only.
class CommandBufferPool {
public:
    // A cleared buffer of that name.
    static std::unique_ptr<CommandBuffer> Get(const std::string& name);
    static void Release(std::unique_ptr<CommandBuffer> buffer);
    // Taken and not yet given back, across all passes.
    static int outstanding();
};

// A named profiling scope recorded into a buffer: begun here, ended when it goes.
class ProfilingScope {
public:
    ProfilingScope(CommandBuffer& cmd, std::string sampleName) : cmd_(cmd), name_(std::move(sampleName)) {
        cmd_.BeginSample(name_);
    }
    ~ProfilingScope() { cmd_.EndSample(name_); }
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;

private:
    CommandBuffer& cmd_;
    std::string name_;
};

} // namespace zq
