#pragma once
#include "platform/engine/math.h"
#include "render/instancing/easy_renderer_const.h"
#include "render/instancing/i_renderer_group.h"
#include "render/instancing/instancing_animation_clip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zq {
class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
namespace content {
class DataAsset;
}
} // namespace zq

namespace zq::EasyGPUInstancing {

// One instanced character type: its mesh, material and baked clips, and at
// run time the groups that hold its live instances. Registered with the
// manager while it has groups.
class RendererAsset : public std::enable_shared_from_this<RendererAsset> {
public:
    static constexpr const char* kTypeName = "RendererAsset";
    RendererAsset();
    ~RendererAsset();

    std::vector<std::shared_ptr<IRendererGroup>> groups;
    std::string assetName;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    bool openShadow = false;
    std::unique_ptr<MaterialPropertyBlock> MaterialBlock;
    Vector3 boundingCenter;
    float boundingRadius = 0;
    int layerMask = 0;
    BakeType bakeType = BakeType::VertexAnimation;
    std::optional<std::vector<std::shared_ptr<InstancingAnimationClip>>> animationList;
    std::optional<std::unordered_map<std::string, std::shared_ptr<InstancingAnimationClip>>> clipDic;
    std::optional<std::unordered_set<std::string>> tags;
    bool inited = false;

    // The not-full group nearest the end of the list, made when there is
    // none; null when the asset's groups are of another type.
    template <class TGroup>
    std::shared_ptr<TGroup> GetUnfullGroup() {
        return std::dynamic_pointer_cast<TGroup>(unfullGroup());
    }
    void Init();
    std::shared_ptr<InstancingAnimationClip> TryGetClipByName(const std::string& name);
    bool ContainsTag(const std::string& tag) const;
    const std::shared_ptr<InstancingAnimationClip>& DefaultClip() const { return defaultClip_; }
    void setDefaultClip(std::shared_ptr<InstancingAnimationClip> c) { defaultClip_ = std::move(c); }
    int AnimationCount() const { return animationList ? static_cast<int>(animationList->size()) : 0; }

    void SetFloatArray(const std::string& key, std::span<const float> values);
    void SetVec4Array(const std::string& key, std::span<const Vector4> values);
    void PrepareRender();
    void OnGroupClean(IRendererGroup* group);
    static int MaskToLayer(int mask);
    void UpdateAndRender(Camera* camera, float deltaTime);
    std::string Description() const;

    // The authored asset: a data asset of the type "RendererAsset"
    // (docs/CONTENT.md). Throws std::invalid_argument for another type or a
    // field of the wrong shape.
    static std::shared_ptr<RendererAsset> FromDataAsset(const content::DataAsset& asset);

private:
    std::shared_ptr<IRendererGroup> unfullGroup();
    std::shared_ptr<InstancingAnimationClip> defaultClip_;
    // The frame whose animations have been advanced: a second camera in the
    // same frame culls and draws without advancing them again.
    std::int64_t advancedFrame_ = -1;
};

} // namespace zq::EasyGPUInstancing
