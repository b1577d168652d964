/*
 * Turns template entries into instancing components on a game object, registering one reader per
 * component name. The two animators share the readAnimator template, which copies plain fields at
 * once but leaves references to assets and nodes to callbacks given to the template links. An
 * asset callback goes through the shared cache, so entries that name the same data asset end up
 * with the same RendererAsset and therefore the same groups. Malformed input is reported by
 * throwing Bad.
 */
#include "render/instancing/instancing_component_readers.h"

#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/engine/transform.h"
#include "render/instancing/bake_tag.h"
#include "render/instancing/easy_instancing_animator_bm.h"
#include "render/instancing/easy_instancing_animator_lua_user.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/easy_skeleton_baker.h"
#include "render/instancing/gpu_instancing_projector_shadow.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;
using namespace EasyGPUInstancing;

namespace {

// The asset read from each data asset, while both live.
class AssetCache {
public:
    // Looks the data asset up by object identity, not by name or content. Expired pairs are
    // dropped first, and both sides are weak, so the cache itself keeps nothing alive: once the
    // last animator lets go of a RendererAsset, the next request builds a fresh one.
    std::shared_ptr<RendererAsset> of(const std::shared_ptr<content::DataAsset>& data) {
        std::erase_if(entries_, [](const Entry& e) { return e.data.expired() || e.asset.expired(); });
        for (const Entry& e : entries_)
            if (e.data.lock() == data)
                if (auto a = e.asset.lock()) return a;
        auto made = RendererAsset::FromDataAsset(*data);
        entries_.push_back({data, made});
        return made;
    }

private:
    struct Entry {
        std::weak_ptr<content::DataAsset> data;
        std::weak_ptr<RendererAsset> asset;
    };
    std::vector<Entry> entries_;
};

const std::vector<std::pair<std::string, AnimationCullingType>> kCullingTypes{
    {"AlwaysAnimate", AnimationCullingType::AlwaysAnimate}, {"CullCompletely", AnimationCullingType::CullCompletely}};

template <class A>
void readAnimator(GameObject& go, const json& e, TemplateLinks& links, const std::shared_ptr<AssetCache>& cache) {
    auto& a = ensure<A>(go);
    if (field(e, "rendererAsset")) {
        // The callback holds a weak Ref instead of a plain reference, because the component may be
        // gone by the time the link is resolved; it then does nothing.
        Ref<A> target(a);
        readAsset(e, "rendererAsset", content::DataAsset::Kind(), links, [target, cache](std::shared_ptr<Asset> asset) {
            A* self = target.get();
            if (!self) return;
            // A null asset clears the field, so an earlier value does not survive.
            if (!asset) {
                self->rendererAsset = nullptr;
                return;
            }
            auto data = std::dynamic_pointer_cast<content::DataAsset>(asset);
            if (!data) throw Bad("rendererAsset is not a data asset");
            try {
                self->rendererAsset = cache->of(data);
            } catch (const std::invalid_argument& bad) {
                // FromDataAsset reports bad content as std::invalid_argument; it is turned into
                // Bad here, with the field name in front, to match the other errors of this
                // reader.
                throw Bad(std::string("rendererAsset: ") + bad.what());
            }
        });
    }
    readFloat(e, "animSpeed", a.animSpeed);
    readBool(e, "isPause", a.isPause);
    readBool(e, "manualUpdateLocomotion", a.manualUpdateLocomotion);
    readInt(e, "subRendererCount", a.subRendererCount);
    readBool(e, "playAutomatically", a.playAutomatically);
    readEnumFrom(e, "cullingType", a.cullingType, kCullingTypes);
    if (const json* list = field(e, "attachedRenderers")) {
        if (!list->is_array()) throw Bad("attachedRenderers is not a list");
        // Sized before any link is made, since each callback writes to its slot by index. A list
        // of two entries gives slots 0 and 1, whatever order the nodes are resolved in.
        a.attachedRenderers.assign(list->size(), {});
        Ref<A> target(a);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& r = (*list)[i];
            if (!r.is_object()) throw Bad("attachedRenderers entries are {\"attachedTag\", \"transform\": <node path>}");
            readString(r, "attachedTag", a.attachedRenderers[i].attachedTag);
            if (const json* path = field(r, "transform")) {
                if (!path->is_string()) throw Bad("attachedRenderers' transform is not a node path");
                links.node("attachedRenderers", path->get<std::string>(), [target, i](GameObject& node) {
                    if (A* self = target.get()) self->attachedRenderers[i].transform = Ref<Transform>(&node.transform());
                });
            }
        }
    }
}

} // namespace

void registerInstancingContent(content::TemplateComponentReaders& readers) {
    // One cache per registration, owned jointly by the two animator readers that capture it, so a
    // vertex animator and a bone animator reading the same data asset also share its
    // RendererAsset.
    auto cache = std::make_shared<AssetCache>();
    readers.add("EasyInstancingAnimator_VP", [cache](GameObject& go, const json& e, TemplateLinks& links) {
        readAnimator<EasyInstancingAnimator_VP>(go, e, links, cache);
    });
    readers.add("EasyInstancingAnimator_BM", [cache](GameObject& go, const json& e, TemplateLinks& links) {
        readAnimator<EasyInstancingAnimator_BM>(go, e, links, cache);
    });
    readers.add("EasyInstancingAnimatorLuaUser",
                [](GameObject& go, const json&) { ensure<EasyInstancingAnimatorLuaUser>(go); });
    readers.add("GPUInstancingProjectorShadow", [](GameObject& go, const json& e) {
        readBool(e, "openGpuInstancingShadow", ensure<GPUInstancingProjectorShadow>(go).openGpuInstancingShadow);
    });
    readers.add("BakeTag", [](GameObject& go, const json& e) { readString(e, "key", ensure<BakeTag>(go).key); });
    readers.add("EasySkeletonBaker", [](GameObject& go, const json&) { ensure<EasySkeletonBaker>(go); });
}

} // namespace zq
