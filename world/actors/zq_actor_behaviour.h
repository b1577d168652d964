#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/light.h"
#include "world/actors/zq_actor_mat_profiles.h"
#include "world/actors/zq_actor_material_manager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class Renderer;
struct ZqActorProfile;

// The actor behaviour on every actor template's root: per renderer its
// initial materials, its base materials (initial plus the active default
// materials) and private copies of the model's special materials, shown in
// two layers (base, extra) through its material manager; material clips
// played on them; and the lighting side (its own light, the profile written
// into materials).
class ZqActorBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqActorBehaviour"; }
    using Materials = std::vector<std::shared_ptr<Material>>;

    ZqActorBehaviour() = default;
    // A copy takes what the template sets, not the initialised state.
    ZqActorBehaviour(const ZqActorBehaviour& o)
        : Component(o), listRenderer(o.listRenderer), listSpecialMaterial(o.listSpecialMaterial), profile(o.profile),
          matAniProfile(o.matAniProfile), commatAniProfile(o.commatAniProfile),
          commonMatProfile(o.commonMatProfile), light(o.light), autoInit(o.autoInit) {}

    // The child that a created actor hides.
    static constexpr const char* kHeroLight = "hero_light";
    // A count below 0 takes up to this many matching copies.
    static constexpr int kAllMatches = 1000;

    std::map<std::string, Materials> listMaterial;
    std::map<std::string, Materials> listOriMaterial;
    std::map<std::string, Materials> dicSpecialMaterial;
    std::map<std::string, std::shared_ptr<const ZqActorMatAniItemProfile>> AllMatAniClipData;
    std::vector<Ref<Renderer>> listRenderer;
    Materials listSpecialMaterial;
    std::shared_ptr<const ZqActorProfile> profile;
    std::shared_ptr<const ZqActorMatAniProfile> matAniProfile;
    std::shared_ptr<const ZqActorMatAniProfile> commatAniProfile;
    std::shared_ptr<const ZqActorCommonMatProfile> commonMatProfile;
    bool isBattle = false;
    std::unique_ptr<ZqActorMaterialManager> m_materialManager;
    Ref<Light> light;
    bool autoInit = false;
    bool hasInitMat = false;
    int matTypeMask = 0;

    void Init(bool battle);
    void InitMat();
    void InitDefaultMat();
    void SetDefaultMat();
    void RemoveDefaultMat(int type);
    void ClearDefaultMat();
    std::string AttachMatToMesh(const std::string& targetMatName, int matcount, const std::string& meshName);
    std::string ChangeMeshAttMat(const std::string& targetMatName, int matcount, const std::string& meshName);
    void RecoveryBaseMat();
    void ClearAttachMat();
    void PlayAnimationAttMesh(const std::string& targetMatName, const std::vector<std::string>& animationName,
                              const std::string& meshName, float playSpeed);
    void SetAnimationAttMeshSpeed(float speed, const std::string& meshName);
    void InitMeshMatList();

    // Lighting.
    void TakeOutLight();
    void ResetLight();
    void InitShaderParam();
    void SetMatParam(Material* material) const;

    // A copy of a material, named like it without "(Instance)".
    static std::shared_ptr<Material> CopyMaterial(const Material& source);
    static std::string RendererName(const Renderer& r);

    void awake() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    std::string PutLayer(const std::string& targetMatName, int matcount, int layer);
    void ShowBaseLists();
};

} // namespace zq
