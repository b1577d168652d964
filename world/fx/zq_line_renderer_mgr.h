#pragma once
#include "core/common/zq_singleton.h"
#include "platform/render/line_renderer.h"
#include "world/fx/zq_line_renderer_item_info.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

class Material;
class ZqLineRenderer;

// Every route's state by name, and which route grows: only the one played
// last (_curCoroutineName). An operation on a name it does not hold does
// nothing.
class ZqLineRendererMgr : public ZqSingleton<ZqLineRendererMgr> {
public:
    std::map<std::string, ZqLineRendererItemInfo> lineRendererItemInfoDict;
    std::string _curCoroutineName;

    // Registers the route with its component when the name is new (or its
    // component is gone): true when it was registered now.
    bool Register(const std::string& name, ZqLineRenderer& owner);
    ZqLineRendererItemInfo* Find(const std::string& name);

    void CreateLine(const std::string& name, int materialIndex);
    void StopAddPoint(const std::string& name, bool isStop);
    void SetStopIndex(const std::string& name, int index);
    void RemoveAllPoint(const std::string& name, bool isIncludeBg);
    void DestroyAll(const std::string& name);
    ZqLineRendererItem* CreateLineRendererItem(const std::string& name, const std::string& lineName,
                                               float width, std::shared_ptr<Material> material,
                                               LineTextureMode textureMode, int extraOrder);
    // Take an entry out of the route's lineItems without destroying it.
    void DestroyLine(const std::string& name, const ZqLineRendererItem* lineItem);
    void DestroyLine(const std::string& name, int id);

    // What the routine of route routeName does after a wait that began while
    // stateName was current: one growth step when both are the current route.
    void StepRoute(const std::string& routeName, const std::string& stateName);
    // The interval of the route's component; 0.5 s without one.
    float IntervalOf(const std::string& name);

private:
    friend class ZqSingleton<ZqLineRendererMgr>;
    ZqLineRendererMgr();
    void startRoutine(const std::string& name, ZqLineRendererItemInfo& info);
};

} // namespace zq
