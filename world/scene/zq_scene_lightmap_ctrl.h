#pragma once
#include "platform/engine/component.h"
#include "platform/render/lightmap_settings.h"

#include <vector>

namespace zq {

class Scene;

// How many lightmaps a content scene brings (authored), and the baked
// lightmaps themselves: they join the end of the engine's lightmap list
// when the scene has loaded, before its root is active, so that the
// scripts find them there (the scene's lightmapCount last ones), and leave
// it when the component goes with its scene.
class ZqSceneLightmapCtrl : public Component {
public:
    const char* typeName() const override { return "ZqSceneLightmapCtrl"; }
    ZqSceneLightmapCtrl() = default;
    // A copy brings the same lightmaps, not yet in the list.
    ZqSceneLightmapCtrl(const ZqSceneLightmapCtrl& o)
        : Component(o), lightmapCount(o.lightmapCount), lightmaps(o.lightmaps) {}

    int lightmapCount = 0;
    std::vector<LightmapData> lightmaps;

    // Appends the lightmaps to the engine's list, once.
    void AddLightmaps();
    // Takes exactly those entries out again (the others keep their order).
    void RemoveLightmaps();
    bool lightmapsAdded() const { return added_; }
    // AddLightmaps on every such component of the scene, inactive ones too.
    static void AddSceneLightmaps(Scene& scene);

    void awake() override { AddLightmaps(); }
    void onDestroy() override { RemoveLightmaps(); }

private:
    bool added_ = false;
};

} // namespace zq
