/*
 * Lends render targets and takes them back for reuse. An entry stays in the list while its target
 * is out, so release can recognise it, and out_ changes together with the out flags. A step in the
 * Destroys phase drops targets that have been idle too long; the destructor removes that step,
 * which captures this.
 */
#include "platform/render/temporary_texture_pool.h"

#include "platform/base/log.h"

#include <algorithm>

namespace zq {

TemporaryTexturePool::TemporaryTexturePool(Engine& engine) : engine_(engine) {
    // After everything that may give a target back in this frame.
    system_ =
        engine.playerLoop().addSystem(Phase::Destroys, "temporary render textures", [this] { dropIdle(); });
}

TemporaryTexturePool::~TemporaryTexturePool() { engine_.playerLoop().removeSystem(system_); }

std::int64_t TemporaryTexturePool::frame() const { return engine_.time().frameCount(); }

std::shared_ptr<RenderTexture> TemporaryTexturePool::get(const RenderTextureDescriptor& d) {
    for (auto& e : entries_)
        if (!e.out && e.rt->descriptor() == d) {
            e.out = true;
            ++out_;
            // A reused target must not show its previous user's name.
            e.rt->name.clear();
            return e.rt;
        }
    auto rt = std::make_shared<RenderTexture>(d);
    rt->temporary_ = true;
    entries_.push_back({rt, true, 0});
    ++out_;
    ++created_;
    return rt;
}

bool TemporaryTexturePool::release(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return false;
    for (auto& e : entries_)
        if (e.rt == rt) {
            if (!e.out) break;
            e.out = false;
            e.freedAt = frame();
            --out_;
            return true;
        }
    EngineLog::instance().warning("RenderTexture.ReleaseTemporary: \"" + rt->name + "\" (" +
                                  std::to_string(rt->width) + "x" + std::to_string(rt->height) +
                                  ") is not a temporary that is out; ignored");
    return false;
}

void TemporaryTexturePool::dropIdle() {
    const std::int64_t now = frame();
    std::erase_if(entries_, [&](Entry& e) {
        // A target freed in frame 100 survives frame 114 (14 < 15) and goes in frame 115.
        if (e.out || now - e.freedAt < kIdleFrames) return false;
        e.rt->temporary_ = false;
        return true;
    });
}

} // namespace zq
