#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class MeshRenderer;

// One renderer's lightmap as baked in its own scene.
struct ZqLightmapInfo {
    Ref<MeshRenderer> renderer;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

// Keeps a content scene's baked lightmaps right after additive loads: its
// renderers' indices are re-applied, shifted by the class-wide start index,
// whenever the scripts announce where the current scene's lightmaps begin
// (event 1086) and whenever it is enabled.
class ZqLightmapSettings : public Component {
public:
    const char* typeName() const override { return "ZqLightmapSettings"; }
    ZqLightmapSettings() = default;
    ZqLightmapSettings(const ZqLightmapSettings& o) : Component(o), listLightmapInfo(o.listLightmapInfo) {}

    std::vector<ZqLightmapInfo> listLightmapInfo;

    static int startIndex();
    static void setStartIndex(int start);

    void Apply();

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    EventNoneHandler onUpdate_;
    bool registered_ = false;
};

} // namespace zq
