/*
 * Manages one character type from its authored data to its draw calls. FromDataAsset builds the
 * asset, Init indexes its clips on first use, and groups are made on demand as instances need
 * room. The asset registers with the manager when it gets its first group and leaves when the last
 * one is cleaned. In each update it advances the groups, culls them against the camera and issues
 * one instanced draw per group with visible instances, using a single property block for all of
 * them.
 */
#include "render/instancing/renderer_asset.h"

#include "platform/base/log.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "render/instancing/instance_group_helper.h"
#include "render/instancing/renderer_manager.h"

#include <algorithm>
#include <stdexcept>

namespace zq::EasyGPUInstancing {

RendererAsset::RendererAsset() = default;
RendererAsset::~RendererAsset() = default;

// Searches from the newest group backwards and creates one only when all are full. Registration
// uses shared_from_this, so the asset must be owned by a shared_ptr.
std::shared_ptr<IRendererGroup> RendererAsset::unfullGroup() {
    const std::size_t n = groups.size();
    for (std::size_t i = n; i-- > 0;)
        if (!groups[i]->IsFull()) return groups[i];
    auto made = InstanceGroupHelper::CreateGroup(this);
    if (!made) return nullptr;
    groups.push_back(made);
    // n was taken before the push, so zero means this is the first group; later groups find the
    // asset already registered.
    if (n == 0)
        if (RendererManager* m = RendererManager::Instance()) m->RegisterAsset(shared_from_this());
    return made;
}

void RendererAsset::Init() {
    if (inited) return;
    // Set before the work and never cleared here, so clips added to animationList after the first
    // call are not indexed.
    inited = true;
    if (!animationList) return;
    clipDic.emplace();
    for (const auto& clip : *animationList) {
        if (!clip) continue;
        // With several clips marked as default the last one wins, as does the last of several
        // clips with the same name.
        if (clip->isDefault) defaultClip_ = clip;
        (*clipDic)[clip->name] = clip;
        clip->Init();
        // The tags come from the first clip that has a tag list; lists on later clips are not
        // merged in.
        if (clip->tagNames && !tags) tags.emplace(clip->tagNames->begin(), clip->tagNames->end());
    }
}

std::shared_ptr<InstancingAnimationClip> RendererAsset::TryGetClipByName(const std::string& name) {
    Init();
    if (!clipDic) return nullptr;
    auto it = clipDic->find(name);
    return it == clipDic->end() ? nullptr : it->second;
}

bool RendererAsset::ContainsTag(const std::string& tag) const { return tags && tags->count(tag) != 0; }

// Has no effect until PrepareRender has made the block, and the values last only until the next
// PrepareRender clears it.
void RendererAsset::SetFloatArray(const std::string& key, std::span<const float> values) {
    if (MaterialBlock) MaterialBlock->SetFloatArray(key, values);
}

void RendererAsset::SetVec4Array(const std::string& key, std::span<const Vector4> values) {
    if (MaterialBlock) MaterialBlock->SetVectorArray(key, values);
}

void RendererAsset::PrepareRender() {
    if (!MaterialBlock) MaterialBlock = std::make_unique<MaterialPropertyBlock>();
    MaterialBlock->Clear();
}

// Called by a group that has lost its last item. Erasing it here may release the list's reference
// to the very object whose method is still running.
void RendererAsset::OnGroupClean(IRendererGroup* group) {
    if (!group) return;
    // Held until the end of the call: the group may be the caller.
    std::shared_ptr<IRendererGroup> keep;
    auto it = std::find_if(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; });
    if (it != groups.end()) {
        keep = *it;
        groups.erase(it);
    }
    if (groups.empty())
        if (RendererManager* m = RendererManager::Instance()) m->UnregisterAsset(this);
}

// Gives the index of the highest set bit: 5 shifts to 2 and then 1, so the layer is 2. A mask with
// only bit 31 set is negative as an int, which is why values below zero give 31; zero gives 31
// too.
int RendererAsset::MaskToLayer(int mask) {
    int v = mask;
    if (v <= 0) return 31;
    int layer = 0;
    while (v > 1) {
        v >>= 1;
        ++layer;
    }
    return layer;
}

void RendererAsset::UpdateAndRender(Camera* camera, float deltaTime) {
    if (!camera || (camera->cullingMask & layerMask) == 0) return;
    const bool active = camera->isActiveAndEnabled();
    Engine* engine = Engine::tryCurrent();
    const std::int64_t frame = engine ? engine->time().frameCount() : -1;
    // With two cameras in frame 12, the first finds an older number and advances the clips, while
    // the second finds 12 and only draws. Without an engine the frame is -1 and every call
    // advances.
    const bool advance = frame < 0 || frame != advancedFrame_;
    advancedFrame_ = frame;
    const int layer = MaskToLayer(layerMask);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A copy of the pointer, so the group outlives this pass even if it is erased from the
        // list meanwhile.
        const std::shared_ptr<IRendererGroup> g = groups[i];
        if (advance) g->LateUpdate(deltaTime);
        // The animations have already moved on at this point, so a disabled camera skips culling
        // and drawing but not time.
        if (!active) continue;
        g->RefreshCullingState(camera);
        if (g->VisibleCount() <= 0) continue;
        // Must come before SyncArrays: the block is shared by the groups, and clearing it later
        // would discard the values just written for this draw.
        PrepareRender();
        g->SyncArrays();
        InstancedRendering::current().DrawMeshInstanced(mesh, 0, material, g->LocalToWorldMatrix(), g->VisibleCount(),
                                                        MaterialBlock.get(), openShadow, false, layer, camera);
    }
}

std::string RendererAsset::Description() const {
    std::string out = "资源名称:" + assetName + "\n";
    out += "组数量（前台）:" + std::to_string(groups.size()) + "\n";
    out += "组:\n";
    for (const auto& g : groups) out += g->Description() + "\n";
    return out;
}

namespace {

using namespace content::fields;
using json = nlohmann::json;

// The numbers are stored row by row: element 7 is row 1, column 3, the y translation.
Matrix4x4 matrixOf(const json& v) {
    if (!v.is_array() || v.size() != 16) throw Bad("a tag matrix is not 16 numbers");
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.at(r, c) = number(v[static_cast<std::size_t>(r * 4 + c)], "tagMatrices");
    return m;
}

std::shared_ptr<InstancingAnimationClip> clipOf(const json& e) {
    if (!e.is_object()) throw Bad("a clip is not an object");
    auto c = std::make_shared<InstancingAnimationClip>();
    readString(e, "name", c->name);
    readFloat(e, "length", c->length);
    readInt(e, "startIndex", c->startIndex);
    readInt(e, "pixelsCount", c->pixelsCount);
    readFloat(e, "animStartV", c->animStartV);
    readFloat(e, "animEndV", c->animEndV);
    readFloat(e, "transition", c->transition);
    readBool(e, "isLoop", c->isLoop);
    readBool(e, "isDefault", c->isDefault);
    readInt(e, "bonesCount", c->bonesCount);
    readInt(e, "totalFrame", c->totalFrame);
    if (const json* t = field(e, "tagNames")) {
        if (!t->is_array()) throw Bad("tagNames is not a list");
        // An empty list in the data still sets the optional, which keeps it distinct from a clip
        // without the field.
        c->tagNames.emplace();
        for (const auto& n : *t) {
            if (!n.is_string()) throw Bad("a tag name is not a text");
            c->tagNames->push_back(n.get<std::string>());
        }
    }
    if (const json* t = field(e, "tagMatrices")) {
        if (!t->is_array()) throw Bad("tagMatrices is not a list");
        c->tagMatrices.emplace();
        for (const auto& list : *t) {
            if (!list.is_array()) throw Bad("a tag's matrices are not a list");
            InstancingAnimationClip::MatrixList ml;
            for (const auto& m : list) ml.matrices.push_back(matrixOf(m));
            c->tagMatrices->push_back(std::move(ml));
        }
    }
    return c;
}

} // namespace

// Reads the fields into a new asset that has no groups and is not yet indexed. Errors in nested
// values are caught once at the end and rethrown with the type and asset name in front, as in
// "RendererAsset soldier: a clip is not an object".
std::shared_ptr<RendererAsset> RendererAsset::FromDataAsset(const content::DataAsset& asset) {
    if (asset.type != kTypeName)
        throw std::invalid_argument("a data asset of the type " + asset.type + " is not a " + kTypeName);
    auto a = std::make_shared<RendererAsset>();
    const json& f = asset.fields;
    try {
        readString(f, "assetName", a->assetName);
        if (const json* m = field(f, "mesh")) {
            if (!m->is_object()) throw Bad("mesh is not an object");
            a->mesh = std::make_shared<Mesh>();
            readString(*m, "name", a->mesh->name);
            readInt(*m, "vertexCount", a->mesh->vertexCount);
        }
        if (const json* m = field(f, "material")) {
            if (!m->is_object()) throw Bad("material is not an object");
            std::string shader, name;
            readString(*m, "shader", shader);
            readString(*m, "name", name);
            a->material = std::make_shared<Material>(Shader::Named(shader));
            a->material->name = name;
        }
        readBool(f, "openShadow", a->openShadow);
        readVector3(f, "boundingCenter", a->boundingCenter);
        readFloat(f, "boundingRadius", a->boundingRadius);
        readInt(f, "layerMask", a->layerMask);
        // Without the field the asset stays with VertexAnimation; an unknown name is an error, not
        // a silent fallback.
        if (const json* b = field(f, "bakeType")) {
            if (!b->is_string()) throw Bad("bakeType is not a text");
            const std::string v = b->get<std::string>();
            if (v == "VertexAnimation")
                a->bakeType = BakeType::VertexAnimation;
            else if (v == "BoneMatrixAnimation")
                a->bakeType = BakeType::BoneMatrixAnimation;
            else
                throw Bad("bakeType has no value " + v);
        }
        if (const json* l = field(f, "animationList")) {
            if (!l->is_array()) throw Bad("animationList is not a list");
            a->animationList.emplace();
            for (const auto& e : *l) a->animationList->push_back(clipOf(e));
        }
    } catch (const Bad& e) {
        throw std::invalid_argument(std::string(kTypeName) + " " + asset.name + ": " + e.what());
    }
    return a;
}

} // namespace zq::EasyGPUInstancing
