#pragma once
#include <vector>

namespace zq {

class GameObject;

// The developers' viewer scenes, both packaged (DevScenes). "model_viewer": a drum
// of items (TestCylinder), a model spun by dragging (HumanRotate) and a crate
// that can be dragged (MousePosHandle), before a camera 400 back. "boss_viewer":
// five boxes "boss 01" to "boss 05" in a row before the camera, the first
// also tagged "boss 01" with its "Leg" below it, the camera's animator and
// depth controller, a return button, and the viewers CM_Boss and
// CM_Boss_test1 over two animators of the first boss. Each has a
// DevSceneConsole: "drum", "model" and "crate" in the first, "boss camera"
// and "camera" in the second.
class ViewerDevScenes {
public:
    static constexpr const char* kModel = "model_viewer";
    static constexpr const char* kBoss = "boss_viewer";

    // The consoles over the scenes' packaged roots.
    static void CompleteModel(const std::vector<GameObject*>& roots);
    static void CompleteBoss(const std::vector<GameObject*>& roots);
};

} // namespace zq
