#pragma once
#include "platform/engine/engine.h"
#include "platform/render/render_texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

// The engine's pool of temporary render targets. A request takes a free
// target of an equal description, else makes one; a target left free for
// kIdleFrames frames is dropped at the end of a frame.
class TemporaryTexturePool {
public:
    static constexpr int kIdleFrames = 15;

    explicit TemporaryTexturePool(Engine& engine);
    ~TemporaryTexturePool();
    static TemporaryTexturePool& current() { return Engine::current().extension<TemporaryTexturePool>(); }

    std::shared_ptr<RenderTexture> get(const RenderTextureDescriptor& d);
    // False (with a warning) for a target that is not out: never pooled, or given back already.
    bool release(const std::shared_ptr<RenderTexture>& rt);
    // Drops the targets free for kIdleFrames frames or more (the pool's end-of-frame pass).
    void dropIdle();

    // Targets handed out and not given back.
    int temporaryBalance() const { return out_; }
    // Targets the pool has made since it began.
    std::int64_t temporaryCreated() const { return created_; }
    // Free targets the pool keeps.
    int freeCount() const { return static_cast<int>(entries_.size()) - out_; }

private:
    struct Entry {
        std::shared_ptr<RenderTexture> rt;
        bool out = false;
        std::int64_t freedAt = 0;
    };
    std::int64_t frame() const;

    Engine& engine_;
    std::uint64_t system_ = 0;
    std::vector<Entry> entries_;
    int out_ = 0;
    std::int64_t created_ = 0;
};

} // namespace zq
