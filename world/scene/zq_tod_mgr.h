#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/light.h"

#include <memory>

namespace zq {

struct ZqActorProfile;
struct ZqTODData;

// A content scene's time of day, on the child "Scene" of its root: turns the
// scene's data and an actor lighting profile into global shader values that
// every material reads, and, after the frame it is enabled in, makes the
// data's first light probe the scene's ambient light.
class ZqTODMgr : public Component {
public:
    const char* typeName() const override { return "ZqTODMgr"; }
    ZqTODMgr() = default;
    ZqTODMgr(const ZqTODMgr& o)
        : Component(o), todData(o.todData), actorProfile(o.actorProfile), actorBackLight(o.actorBackLight) {}

    static constexpr const char* kFogKeyword = "_ENABLE_FOG";
    // The fog parameter's width when the fog starts where it ends.
    static constexpr float kNarrowestFog = 1e-4f;

    std::shared_ptr<ZqTODData> todData;
    std::shared_ptr<const ZqActorProfile> actorProfile;
    Ref<Light> actorBackLight;
    bool hasInitSceneData = false;

    // Pushes the data and the profile into the global shader values.
    void SetShaderGlobalData();
    void RefreshData() { SetShaderGlobalData(); }
    void SaveTod2Scene();
    void SaveScene2Tod() {}

    void onEnable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    Routine ApplyAmbientProbe();
};

} // namespace zq
