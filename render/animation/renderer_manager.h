#pragma once

namespace zq {

// The GPU-instanced animation manager; for now its class-wide switch.
class RendererManager {
public:
    RendererManager() = delete;
    // Whether animations advance with unscaled time (off from the start).
    static bool ignoreTimeScale();
    static void setIgnoreTimeScale(bool on);
};

} // namespace zq
