/*
 * Gives rendering tests a running engine, a captured log and short helpers that build cameras and
 * renderers and read back what was recorded. A test creates its objects, calls step() to run one
 * frame and then looks at frame(). The log is declared before the engine, so it is in place when
 * the engine starts and is destroyed after it.
 */
#pragma once
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/universal_additional_camera_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::test {

// An engine with the log captured and helpers to make cameras and renderers.
struct RenderFixture : ::testing::Test {
    LogCapture log;
    Engine engine;

    RenderPipeline& pipeline() { return RenderPipeline::current(); }
    // Returns a reference, not a copy: save any value that must be compared across a step() before
    // taking it.
    const FrameRecord& frame() { return pipeline().lastFrame(); }
    void step() { engine.step(1.0 / 30); }

    // The default mask of -1 has every bit set, so such a camera draws all layers.
    Camera& camera(const std::string& name, float depth, int mask = -1,
                   CameraRenderType type = CameraRenderType::Base) {
        GameObject& go = GameObject::create(name);
        auto& data = go.addComponent<UniversalAdditionalCameraData>();
        data.renderType = type;
        auto& cam = go.addComponent<Camera>();
        cam.depth = depth;
        cam.cullingMask = mask;
        return cam;
    }
    // A queue of -1 leaves the shader's own queue in force.
    MeshRenderer& renderer(const std::string& name, int layer, int queue = -1) {
        GameObject& go = GameObject::create(name);
        go.setLayer(layer);
        auto& r = go.addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>(Shader::Named("Test/Unlit"));
        r.sharedMaterial->setRenderQueue(queue);
        return r;
    }
    static std::vector<std::string> names(const std::vector<const Renderer*>& rs) {
        std::vector<std::string> out;
        for (auto* r : rs) out.push_back(r->gameObject().name());
        return out;
    }
    static std::vector<std::string> passNames(const CameraRecord& c) {
        std::vector<std::string> out;
        for (auto& p : c.passes) out.push_back(p.name);
        return out;
    }
};

} // namespace zq::test
