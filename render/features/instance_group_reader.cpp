/*
 * Fills an object's VAD_GPUInstanceGroup from one JSON template entry. The mesh record, the plain
 * values and the instance list are written directly, while the material is set by a callback given
 * to readAsset. Input of the wrong shape throws Bad.
 */
#include "render/features/instance_group_reader.h"

#include "platform/content/template_fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "render/features/vad_gpu_instance_group.h"

#include <memory>
#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// One instance: its matrix as 16 numbers column by column, or its pose as
// position, rotation (Euler degrees) and scale; lightmapUVs as four numbers.
VAD_GPUInstanceGroup::InstanceInfo instanceInfo(const json& v) {
    if (!v.is_object())
        throw Bad("instanceInfos entries are {\"matrix\" or \"position\", \"rotation\", \"scale\", "
                  "\"lightmapUVs\"}");
    VAD_GPUInstanceGroup::InstanceInfo info;
    // A matrix wins over a pose: when it is given, position, rotation and scale are not read.
    if (const json* m = field(v, "matrix")) {
        if (!m->is_array() || m->size() != 16)
            throw Bad("instanceInfos' matrix is not 16 numbers, column by column");
        // The first index is the column and the second the row. Number 13, counting from 0, goes
        // to m[3][1], the y translation.
        for (int i = 0; i < 16; ++i)
            info.InstanceLocalMatrix.m[i / 4][i % 4] = number((*m)[static_cast<std::size_t>(i)], "matrix");
    } else {
        // Scale starts at one, so an entry that gives only a position keeps its full size.
        Vector3 position, euler, scale{1, 1, 1};
        readVector3(v, "position", position);
        readVector3(v, "rotation", euler);
        readVector3(v, "scale", scale);
        info.InstanceLocalMatrix = Matrix4x4::trs(position, Quaternion::euler(euler), scale);
    }
    readVector4(v, "lightmapUVs", info.LightmapUVs);
    return info;
}

} // namespace

void readInstanceGroup(GameObject& go, const json& e, TemplateLinks& links) {
    auto& g = ensure<VAD_GPUInstanceGroup>(go);
    Ref<VAD_GPUInstanceGroup> target(g);
    // The callback holds the group through a Ref and checks it, as the component may be gone by
    // the time it runs. A null asset passes the type check and clears the material.
    readAsset(e, "material", AssetKind::Material, links, [target](std::shared_ptr<Asset> a) {
        auto m = std::dynamic_pointer_cast<Material>(a);
        if (a && !m) throw Bad("material is not a Material");
        if (auto* t = target.get()) t->_material = std::move(m);
    });
    if (const json* mesh = field(e, "mesh")) {
        if (!mesh->is_object()) throw Bad("mesh is not {\"name\", \"vertexCount\"}");
        auto made = std::make_shared<Mesh>();
        readString(*mesh, "name", made->name);
        readInt(*mesh, "vertexCount", made->vertexCount);
        g._mesh = std::move(made);
    }
    readVector3(e, "GrassSize", g._GrassSize);
    readBool(e, "CaptureLightmap", g.CaptureLightmap);
    if (const json* list = field(e, "instanceInfos")) {
        if (!list->is_array()) throw Bad("instanceInfos is not a list");
        // The given list replaces the old instances instead of adding to them, and ClearBuffer
        // follows once the new list is complete.
        g._instanceInfos.clear();
        g._instanceInfos.reserve(list->size());
        for (const json& v : *list) g._instanceInfos.push_back(instanceInfo(v));
        g.ClearBuffer();
    }
}

} // namespace zq
