#pragma once
#include "platform/render/command_buffer_pool.h"
#include "platform/render/frame_record.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/temporary_texture_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::testing_passes {

// A camera's pass of the last frame; null when the camera or the pass is missing.
inline const PassRecord* pass(const char* camera, const char* passName) {
    const CameraRecord* c = RenderPipeline::current().lastFrame().camera(camera);
    return c ? c->pass(passName) : nullptr;
}

inline std::vector<const RenderCommand*> of(const PassRecord& p, RenderCommandKind k) {
    std::vector<const RenderCommand*> out;
    for (const auto& c : p.commands)
        if (c.kind == k) out.push_back(&c);
    return out;
}

inline const RenderCommand* named(const PassRecord& p, const std::string& name) {
    for (const auto& c : p.commands)
        if (c.name == name) return &c;
    return nullptr;
}

// Every temporary target and command buffer of the frame went back.
inline void expectBalanced() {
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0);
    EXPECT_EQ(CommandBufferPool::outstanding(), 0);
}

} // namespace zq::testing_passes
