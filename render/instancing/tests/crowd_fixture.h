/*
 * Builds small crowds in memory for tests to run against a real engine. A ClipSpec goes through
 * makeClip into a clip, makeAsset gathers clips, a mesh and a material into an asset, and spawn
 * takes an item straight from one of its groups without an animator component. After a test has
 * stepped the engine, draws returns the recorded draw calls of one camera. Singletons are reset
 * before and after a test so that no state carries over.
 */
#pragma once
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "render/instancing/renderer_asset.h"
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"
#include "render/instancing/renderer_group_item_animated_vertex_position.h"
#include "render/instancing/renderer_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq::EasyGPUInstancing::testing {

using VPGroup = RendererGroupAnimated_VertexPosition;
using VPItem = RendererGroupItemAnimated_VertexPosition;
using BMGroup = RendererGroupAnimated_BoneMatrix;
using BMItem = RendererGroupItemAnimated_BoneMatrix;

// The defaults make a one-second looping clip with both end frames at 30 fps: 1 × 30 + 1 = 31.
struct ClipSpec {
    std::string name;
    float length = 1;
    int totalFrame = 31;
    bool isLoop = true;
    bool isDefault = false;
    float transition = 0.2f;
    int startIndex = 0;
    int bonesCount = 2;
    float animStartV = 0;
    float animEndV = 1;
};

inline std::shared_ptr<InstancingAnimationClip> makeClip(const ClipSpec& s) {
    auto c = std::make_shared<InstancingAnimationClip>();
    c->name = s.name;
    c->length = s.length;
    c->totalFrame = s.totalFrame;
    c->isLoop = s.isLoop;
    c->isDefault = s.isDefault;
    c->transition = s.transition;
    c->startIndex = s.startIndex;
    c->bonesCount = s.bonesCount;
    c->animStartV = s.animStartV;
    c->animEndV = s.animEndV;
    // Three texels per bone and frame, as in a bone matrix bake: the defaults give 31 × 2 × 3 =
    // 186.
    c->pixelsCount = s.totalFrame * s.bonesCount * 3;
    return c;
}

// An engine with a main camera at the origin looking along +z (orthographic,
// 5 units up and down), a fresh manager state and a captured log.
struct CrowdFixture : ::testing::Test {
    // Declared before the engine and so destroyed after it: lines logged while the engine shuts
    // down still have a capture to go to.
    LogCapture log;
    Engine engine;
    Camera* cam = nullptr;
    CrowdFixture() {
        resetSingletons();
        GameObject& go = GameObject::create("Main");
        go.setTag("MainCamera");
        cam = &go.addComponent<Camera>();
    }
    // The body runs before the members are destroyed, so the singletons go while the engine and
    // the log still exist.
    ~CrowdFixture() override { resetSingletons(); }

    std::shared_ptr<RendererAsset> makeAsset(const std::string& name, BakeType type,
                                             const std::vector<ClipSpec>& clips = {{"idle"}, {"run"}}) {
        auto a = std::make_shared<RendererAsset>();
        a->assetName = name;
        a->bakeType = type;
        a->mesh = std::make_shared<Mesh>();
        a->mesh->name = name + " mesh";
        a->material = std::make_shared<Material>(Shader::Named("EasyGPUInstancing/Test"));
        a->boundingRadius = 0.5f;
        a->layerMask = 1;
        // The list has to be created before clips can be pushed; passing no clips leaves it
        // present but empty.
        a->animationList.emplace();
        for (const auto& c : clips) a->animationList->push_back(makeClip(c));
        return a;
    }

    // A locomotion at a point in front of the camera.
    static std::shared_ptr<Locomotion> at(Vector3 p) {
        auto l = std::make_shared<Locomotion>();
        l->UpdateAll(p, Quaternion::identity(), {1, 1, 1});
        return l;
    }

    template <class TGroup>
    auto spawn(RendererAsset& a, Vector3 p = {0, 0, 10}) {
        // Without a group the result is a null item, so a test can check for refusal instead of
        // crashing.
        auto g = a.GetUnfullGroup<TGroup>();
        return g ? g->CreateItem(at(p)) : nullptr;
    }

    // The default is the name of the camera object made in the constructor.
    std::vector<const InstancedDrawRecord*> draws(const std::string& camera = "Main") const {
        return InstancedRendering::current().drawsFor(camera);
    }
};

} // namespace zq::EasyGPUInstancing::testing
