#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Graphic;

// The frame's canvas update: graphics marked dirty wait here until the pass
// after the components' late updates, which first runs the layout of every
// graphic marked for it (each once), then rebuilds every graphic marked for
// new vertices or a new material. A destroyed graphic is skipped.
class CanvasUpdateRegistry {
public:
    explicit CanvasUpdateRegistry(Engine& engine);
    ~CanvasUpdateRegistry();
    CanvasUpdateRegistry(const CanvasUpdateRegistry&) = delete;
    CanvasUpdateRegistry& operator=(const CanvasUpdateRegistry&) = delete;
    static CanvasUpdateRegistry& current() { return Engine::current().extension<CanvasUpdateRegistry>(); }

    void add(Graphic& g, bool layout);
    // The pass, also for tests and tools that run no frame.
    void PerformUpdate();
    // Layout passes run since the engine began.
    std::int64_t layoutPasses() const { return layoutPasses_; }

private:
    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<Ref<Graphic>> layout_, graphics_;
    std::int64_t layoutPasses_ = 0;
};

} // namespace zq
