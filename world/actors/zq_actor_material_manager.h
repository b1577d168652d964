#pragma once
#include <map>
#include <memory>
#include <vector>

namespace zq {

class Material;
class ZqActorBehaviour;

// The material layers of an actor's renderers: per renderer (by its index in
// the behaviour's list) a pack of layers, shown concatenated in layer order;
// layer 0 starts as the renderer's materials when the manager is built.
class ZqActorMaterialManager {
public:
    using Materials = std::vector<std::shared_ptr<Material>>;

    explicit ZqActorMaterialManager(ZqActorBehaviour& behaviour);
    void Init();

    // Sets (a non-empty list) or removes (none or empty) one layer of a
    // renderer's pack and shows the pack on the renderer.
    void ChangeMaterialPack(int meshIndex, int layerIndex, const Materials* attachMaterials);
    // A pack's layer 0 becomes these materials without showing it (the
    // default materials changed under the layers).
    void SetBaseLayer(int meshIndex, const Materials& materials);

    const std::vector<Materials>* pack(int meshIndex) const;

private:
    ZqActorBehaviour* m_actorHehaviour;
    std::map<int, std::vector<Materials>> m_allMeshMats;
};

} // namespace zq
