/*
 * Holds a bounded number of instances of one asset and prepares their data for an instanced draw.
 * An item's index is its place in renderItems and also the number of its culling sphere, so the
 * list is kept dense: CreateItem appends, and RemoveItem moves the last item into the gap. In a
 * frame, LateUpdate advances the timers, RefreshCullingState packs the visible items to the front
 * of the matrix array, and SyncArrays passes the other per-instance data to the asset. Removing
 * the last item disposes the group and reports it to the asset.
 */
#include "render/instancing/renderer_group.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "render/instancing/easy_renderer_const.h"
#include "render/instancing/instance_group_helper.h"
#include "render/instancing/renderer_asset.h"
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"
#include "render/instancing/renderer_group_item_animated_vertex_position.h"

#include <cctype>

namespace zq::EasyGPUInstancing {

namespace {
// Coordinate at which spheres without an item are parked, far from where anything is expected to
// be seen.
constexpr float kFarAway = -99999.f;
constexpr int kLimit = EasyRendererConst::RENDERER_GROUP_DATA_LIMIT;
constexpr int kStep = EasyRendererConst::RENDERER_GROUP_DATA_INCREASE_STEP;
} // namespace

// Lowers each byte before mixing it in, so that names equal under CaseInsensitiveEq, such as "Run"
// and "run", get the same hash; the two must fold case alike. The unsigned char matters because
// std::tolower is undefined for negative values other than EOF.
std::size_t CaseInsensitiveHash::operator()(const std::string& s) const {
    std::size_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ static_cast<std::size_t>(std::tolower(c))) * 1099511628211ull;
    return h;
}

bool CaseInsensitiveEq::operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The sphere array gets its full size at once, while the matrix array starts at one step and grows
// in CreateItem. Radius and centre are copied from the asset here, so later changes to the asset
// do not reach an existing group.
template <class TGroup, class TItem>
RendererGroup<TGroup, TItem>::RendererGroup(RendererAsset* asset)
    : rendererAsset(asset),
      boundingRadius(asset ? asset->boundingRadius : 0),
      boundingCenter(asset ? asset->boundingCenter : Vector3{}),
      boundingSpheres(static_cast<std::size_t>(kLimit)) {
    arrays.reserve(5);
    renderItems.reserve(static_cast<std::size_t>(kStep));
    InitCullingGroup();
    InstanceGroupHelper::ResizeArray(localToWorldMatrix, kStep);
    if (asset && asset->animationList)
        for (const auto& clip : *asset->animationList)
            if (clip) animationInfos.insert_or_assign(clip->name, clip);
}

// Items can outlive the group through other shared pointers, so each is detached. The link is cut
// before OnDisable here, whereas RemoveItem calls OnDisable with the link still in place.
template <class TGroup, class TItem>
RendererGroup<TGroup, TItem>::~RendererGroup() {
    for (auto& item : renderItems) {
        item->group = nullptr;
        item->cullingIdx = -1;
        item->OnDisable();
    }
}

template <class TGroup, class TItem>
bool RendererGroup<TGroup, TItem>::IsFull() const {
    return DataCount() > kLimit - 1;
}

template <class TGroup, class TItem>
int RendererGroup<TGroup, TItem>::UseableCount() const {
    return kLimit - DataCount();
}

template <class TGroup, class TItem>
std::shared_ptr<InstancingAnimationClip> RendererGroup<TGroup, TItem>::TryGetAnimationByName(
    const std::string& name) const {
    auto it = animationInfos.find(name);
    return it == animationInfos.end() ? nullptr : it->second;
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::InitCullingGroup() {
    if (cullingGroup) return;
    cullingGroup = std::make_unique<CullingGroup>();
    for (auto& s : boundingSpheres) s.position = {kFarAway, kFarAway, kFarAway};
    // The culling group is given the address of the array, and later sphere updates are written
    // straight into it. boundingSpheres must therefore not be reallocated while the culling group
    // exists.
    cullingGroup->SetBoundingSpheres(boundingSpheres.data(), static_cast<int>(boundingSpheres.size()));
}

// Returns null when the group is full, the locomotion is missing or the derived class makes no
// item; in these cases the group is unchanged.
template <class TGroup, class TItem>
std::shared_ptr<TItem> RendererGroup<TGroup, TItem>::CreateItem(std::shared_ptr<Locomotion> locomotion) {
    if (IsFull() || !locomotion) return nullptr;
    std::shared_ptr<TItem> item = CreateNewItem(locomotion);
    if (!item) return nullptr;
    item->isCulled = false;
    item->group = static_cast<TGroup*>(this);
    // Taken before the push, so it equals the position the item is about to get.
    const int i = DataCount();
    item->setCullingIdx(i);
    renderItems.push_back(item);
    if (cullingGroup) cullingGroup->SetBoundingSphereCount(DataCount());
    UpdateBoundingSpherePosition(i, locomotion->worldPosition, locomotion->worldScale);
    if (!IsFull()) {
        // Rounds the count up to a whole number of steps: with a step of 50, 50 items give 50 and
        // 51 give 100. The next line caps this at the limit, and capacity never shrinks here.
        int cap = (DataCount() + kStep - 1) / kStep * kStep;
        if (cap >= kLimit + 1) cap = kLimit;
        if (arrayLength < cap) {
            arrayLength = cap;
            OnCapacityChanged(cap);
            InstanceGroupHelper::ResizeArray(localToWorldMatrix, cap);
        }
    }
    // Last, so that the item already has its group and index when it is enabled.
    item->OnEnable();
    return item;
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::RemoveItem(TItem* item) {
    if (!item || !item->group) return;
    const int i = item->CullingIdx(), n = DataCount();
    // The item must be the one at its index: a stale or foreign item changes nothing.
    if (i < 0 || i >= n || renderItems[static_cast<std::size_t>(i)].get() != item) {
        EngineLog::instance().error("Remove item error -> idx : " + std::to_string(i) +
                                    " , total count : " + std::to_string(n));
        return;
    }
    // The asset may drop this group below; it lives until the call returns.
    const std::shared_ptr<IRendererGroup> self = shared_from_this();
    // The list may hold the only reference to the item, which is still used after it leaves the
    // list.
    const std::shared_ptr<TItem> keep = renderItems[static_cast<std::size_t>(i)];
    const int last = n - 1;
    // Removing B from A, B, C, D gives D the index 1 and leaves A, D, C; slot 3 is then parked.
    // This avoids shifting the rest but changes the order, so an index must not be remembered
    // across removals.
    if (i != last) {
        renderItems[static_cast<std::size_t>(last)]->setCullingIdx(i);
        renderItems[static_cast<std::size_t>(i)] = renderItems[static_cast<std::size_t>(last)];
    }
    renderItems.pop_back();
    if (cullingGroup) cullingGroup->SetBoundingSphereCount(n - 1);
    SetBondingShpereEmpty(last);
    item->OnDisable();
    item->group = nullptr;
    item->cullingIdx = -1;
    // The asset is told only after the group's own resources are released, since it may drop its
    // reference to the group in that call.
    if (DataCount() == 0) {
        Dispose();
        if (rendererAsset) rendererAsset->OnGroupClean(this);
    }
}

// The centre offset grows with the scale: position (5, 0, 0), centre (0, 1, 0) and s = 2 put the
// sphere at (5, 2, 0) with twice the radius. An index outside the current capacity is ignored.
template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::UpdateBoundingSpherePosition(int i, Vector3 p, float s) {
    if (i < 0 || i >= arrayLength || static_cast<std::size_t>(i) >= boundingSpheres.size()) return;
    boundingSpheres[static_cast<std::size_t>(i)].position = p + boundingCenter * s;
    boundingSpheres[static_cast<std::size_t>(i)].radius = boundingRadius * s;
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::SetBondingShpereEmpty(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= boundingSpheres.size()) return;
    boundingSpheres[static_cast<std::size_t>(i)].position = {kFarAway, kFarAway, kFarAway};
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::LateUpdate(float timeElapsed) {
    for (std::size_t k = 0; k < renderItems.size(); ++k) {
        TItem& item = *renderItems[k];
        // A paused item keeps its timer, so it resumes where it stopped. For the others speed
        // scales time: speed 2 over 0.1 seconds adds 0.2.
        if (item.isPause) continue;
        item.mainTimer += item.speed * timeElapsed;
        item.UpdateAnimation();
    }
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::RefreshCullingState(Camera* camera) {
    if (!camera || !cullingGroup) return;
    if (!cullingGroup->targetCamera()) cullingGroup->setTargetCamera(camera);
    visibleCount = 0;
    for (std::size_t k = 0; k < renderItems.size(); ++k) {
        TItem& item = *renderItems[k];
        Locomotion& loco = *item.locomotionData;
        // Done before the visibility query so that it sees the new sphere; items that have not
        // moved skip the work.
        if (loco.cullingIsDirty) {
            boundingSpheres[k].position = loco.worldPosition;
            boundingSpheres[k].radius = boundingRadius * loco.worldScale;
            loco.cullingIsDirty = false;
        }
        const bool v = cullingGroup->IsVisible(static_cast<int>(k));
        item.isCulled = !v;
        if (v) {
            // Packed by visible order, not by item index: if items 0 and 2 are visible and 1 is
            // culled, they take slots 0 and 1. The item receives the same slot number, so that its
            // own data can line up with its matrix.
            localToWorldMatrix[static_cast<std::size_t>(visibleCount)] = loco.localToWorldMatrix[0];
            item.OnWillRenderObject(visibleCount);
            ++visibleCount;
        }
    }
}

template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::SyncArrays() {
    if (!rendererAsset) return;
    for (auto& a : arrays) a->SyncData(rendererAsset);
}

template <class TGroup, class TItem>
std::string RendererGroup<TGroup, TItem>::Description() const {
    return "size=" + std::to_string(arrayLength) + ",data=" + std::to_string(DataCount()) +
           ",visible=" + std::to_string(visibleCount);
}

// Can be called again without effect, as the culling group is then null and the arrays are gone.
// The items are not touched.
template <class TGroup, class TItem>
void RendererGroup<TGroup, TItem>::Dispose() {
    if (cullingGroup) cullingGroup->Dispose();
    cullingGroup.reset();
    for (auto& a : arrays) a->Dispose();
    arrays.clear();
}

// The member bodies are defined in this source file, so each group type used elsewhere needs an
// explicit instantiation here to link.
template class RendererGroup<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition>;
template class RendererGroup<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix>;

} // namespace zq::EasyGPUInstancing
