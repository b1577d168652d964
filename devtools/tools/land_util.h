#pragma once
#include "platform/engine/ref.h"
#include "platform/gui/gui_behaviour.h"

#include <array>
#include <string>
#include <vector>

namespace zq {

class FogOfWar;
class GameObject;
class MobileTouchCamera;

// An on-screen switch board for measuring the world map on a device: the
// rendering resolution, the scene's layers, post-processing, fog of war,
// projector shadows and the graphics quality with its shader detail and
// camera zoom range. Sits on the root of a test scene with fixed paths.
class LandUtil : public GuiBehaviour {
public:
    enum ShowType { Terrian_T4M = 0, Building = 1, Stone = 2, Tree = 3, Monster = 4 };
    static constexpr float kButtonWidth = 200;
    static constexpr float kButtonHeight = 50;

    std::vector<std::string> listName = {"地形-T4M", "建筑", "石头", "树木", "怪物"};
    Ref<GameObject> transTerrianT4M, transBuilding, transStone, transTree, transMonster;
    Ref<GameObject> transCamera, transPostprocess;
    std::vector<std::string> ListQualityName = {"低", "中", "高"};
    Ref<FogOfWar> fogOfWar;
    bool showPostProcess = true;
    bool showFog = true;
    bool showProjectorShadow = true;
    int qualityIndex = 3;
    std::vector<Ref<GameObject>> listTrans;
    std::vector<bool> listShow = std::vector<bool>(5, true);
    std::vector<float> listResolution = {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    int resolutionIndex = 0;
    int screenW = 0;
    int screenH = 0;
    Ref<MobileTouchCamera> mobileTouchCamera;
    float clickFogTime = 0;

    void awake() override;
    void onEnable() override;
    void onGui() override;

    void SetProjectorShadow();
    void SetQuality();

    void NextResolution();
    void ToggleLayer(int i);
    void TogglePostProcess();
    void ToggleFog();
    void ToggleProjectorShadow();
    void NextQuality();
    std::string QualityLabel() const;

private:
    GameObject* lookUp(const char* path);
    std::vector<std::string> warned_;
};

} // namespace zq
