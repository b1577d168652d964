#pragma once
#include <string_view>

namespace zq::EasyGPUInstancing {

// Profiling markers; there is no profiler to tell.
struct EasyRendererHelper {
    static void BeginSample(std::string_view /*key*/) {}
    static void EndSample() {}
};

} // namespace zq::EasyGPUInstancing
