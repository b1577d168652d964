#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Camera;
class GameObject;
class MeshRenderer;

// Fades a terrain between its detailed version and a coarse one with the
// camera's height: Static follows the height through the fade band, Animation
// runs the fade by animSpeed a frame once the height leaves the band.
class GuildwarTerrainLod : public Component {
public:
    const char* typeName() const override { return "GuildwarTerrainLod"; }
    enum class MoveMode { None = -1, Static = 0, Animation = 1 };
    enum class MoveState { None = 0, Up = 1, Down = 2 };

    Ref<Camera> mainCamera;
    std::vector<Ref<GameObject>> terrainLod0;
    Ref<MeshRenderer> terrainLod1;
    float fadeDistance = 0;
    float fadeWidth = 0;
    MoveMode mode = MoveMode::None;
    MoveState state = MoveState::None;
    float curAlpha = 0;
    float signAnim = 1;
    float animSpeed = 0.1f;
    float preDistance = 0;

    void start() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void showDetailed(bool on);
    void showCoarse(bool on);
    void setCoarseAlpha(float alpha);
};

} // namespace zq
