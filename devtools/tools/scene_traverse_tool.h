#pragma once
#include "platform/engine/routine.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/gui_style.h"

#include <optional>
#include <string>
#include <vector>

namespace zq {

// Steps through the campaign's battle scenes with on-screen buttons
// (previous, next) and cycles the graphics quality, for checking the scenes
// on a device. Brings its own quality service and survives scene loads.
class SceneTraverseTool : public GuiBehaviour {
public:
    static constexpr const char* kEmbattlePath = "Root/BattleCommon/BattleCMCamera/CM_Camera/CM_Embattle";
    static constexpr float kChangeViewDelay = 0.2f;
    static constexpr float kAutoStay = 3.0f;
    static const std::vector<std::string>& DefaultSceneNames();

    std::vector<std::string> listSceneName = DefaultSceneNames();
    std::string showSceneName;
    int showIndex = 0;
    int quality = 2;
    std::optional<GuiStyle> gUIStyle;

    void awake() override;
    void start() override;
    void onGui() override;

    // Replaces the loaded scenes with showSceneName; 0.2 s later hides the
    // formation camera of the scene when it has one.
    void LoadScene();
    // Loads, activates, shows for 3 s and unloads every scene of the list
    // through the scene manager, in order (run by the frame loop).
    Routine LoadSceneAuto();
    std::string GetQualityName() const;

    void Previous();
    void Next();
    void CycleQuality();

private:
    Routine ChangeView();
};

} // namespace zq
