#pragma once
#include "platform/engine/math.h"
#include "platform/render/culling_group.h"
#include "render/instancing/i_group_array.h"
#include "render/instancing/i_renderer_group.h"
#include "render/instancing/instancing_animation_clip.h"
#include "render/instancing/locomotion.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::EasyGPUInstancing {

class RendererAsset;

// Clip names compared without case.
struct CaseInsensitiveHash {
    std::size_t operator()(const std::string& s) const;
};
struct CaseInsensitiveEq {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Up to 1023 live instances of one asset, turned once per camera pass into one
// instanced draw: every instance advanced, the bounding spheres culled, the
// visible ones' matrices and shader values packed into arrays from index 0.
// TGroup is the variant, TItem its item type. An item's position in
// renderItems is its culling index; removal moves the last item into the gap.
template <class TGroup, class TItem>
class RendererGroup : public IRendererGroup {
public:
    explicit RendererGroup(RendererAsset* asset);
    // Items still in the group keep no pointer to it.
    ~RendererGroup() override;

    std::unordered_map<std::string, std::shared_ptr<InstancingAnimationClip>, CaseInsensitiveHash, CaseInsensitiveEq>
        animationInfos;
    std::unique_ptr<CullingGroup> cullingGroup;
    RendererAsset* rendererAsset = nullptr;
    float boundingRadius = 0;
    Vector3 boundingCenter;
    std::vector<BoundingSphere> boundingSpheres;
    std::vector<Matrix4x4> localToWorldMatrix;
    // Shared with the variant's own fields, which outlive a Dispose.
    std::vector<std::shared_ptr<IGroupArray>> arrays;
    std::vector<std::shared_ptr<TItem>> renderItems;
    int arrayLength = 0;
    int visibleCount = 0;

    int ArrayLength() const override { return arrayLength; }
    int DataCount() const override { return static_cast<int>(renderItems.size()); }
    int VisibleCount() const override { return visibleCount; }
    std::span<const Matrix4x4> LocalToWorldMatrix() const override { return localToWorldMatrix; }
    bool IsFull() const override;
    void RefreshCullingState(Camera* camera) override;
    void SyncArrays() override;
    std::string Description() const override;
    void LateUpdate(float timeElapsed) override;

    virtual std::shared_ptr<TItem> CreateNewItem(std::shared_ptr<Locomotion> locomotion) = 0;
    virtual void OnCapacityChanged(int /*newLength*/) {}

    std::shared_ptr<InstancingAnimationClip> TryGetAnimationByName(const std::string& name) const;
    int UseableCount() const;
    std::shared_ptr<TItem> CreateItem(std::shared_ptr<Locomotion> locomotion);
    void RemoveItem(TItem* item);
    void InitCullingGroup();
    template <class TArray>
    std::shared_ptr<TArray> CreateArray(const std::string& key) {
        arrayLength = kFirstLength;
        auto made = std::make_shared<TArray>();
        made->setArrayKey(key);
        made->setInitCapacity(arrayLength);
        arrays.push_back(made);
        return made;
    }
    void UpdateBoundingSpherePosition(int cullingIdx, Vector3 position, float radiusScale);
    void SetBondingShpereEmpty(int cullingIdx);
    void Dispose();

protected:
    static constexpr int kFirstLength = 256;
};

} // namespace zq::EasyGPUInstancing
