#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/render/line_renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class Transform;
class ZqLineRendererMgr;

// A route's authored waypoints and the look of its lines, on an object with a
// canvas (the lines' sorting orders follow that canvas's). The scripts play
// routes by name through it; their state lives in ZqLineRendererMgr.
class ZqLineRenderer : public Component {
public:
    const char* typeName() const override { return "ZqLineRenderer"; }

    // The component created last (null once it is gone).
    static ZqLineRenderer* Instance();

    // The manager of every route's state (the single instance).
    static ZqLineRendererMgr& lineRendererMgr();
    std::vector<Ref<Transform>> addPointList;
    Ref<Transform> lineParent;
    std::vector<std::shared_ptr<Material>> materialList;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    bool addBgLine = true;
    std::vector<std::shared_ptr<Material>> materialBgList;
    LineTextureMode bgTextureMode = LineTextureMode::Stretch;
    bool addFlowLine = false;
    std::vector<std::shared_ptr<Material>> materialFlowList;
    LineTextureMode flowTextureMode = LineTextureMode::Tile;
    float lineWidth = 0.01f;
    float interval = 0.5f;
    float speed = 1;
    bool syncPoint = true;
    std::string _name;

    void Play(const std::string& name, int index);
    void Puase(const std::string& name, bool isPuase);
    void ResetPoint(const std::string& name, bool isIncludeBg);
    void UpdateStopIndex(const std::string& name, int index);

    // The sorting order of the canvas on this object (0 without one).
    int canvasSortingOrder() const;

    void awake() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void registerRoute(const std::string& name);
};

} // namespace zq
