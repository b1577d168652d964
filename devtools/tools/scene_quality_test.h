#pragma once
#include "platform/engine/ref.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/gui_style.h"

#include <optional>
#include <string>

namespace zq {

class Transform;

// The quality button alone, for a scene that is already open; each change
// also re-applies the post-processing switches to the scene's camera and
// volume.
class SceneQualityTest : public GuiBehaviour {
public:
    int quality = 2;
    Ref<Transform> transCamera;
    Ref<Transform> transPostProcess;
    std::optional<GuiStyle> gUIStyle;

    void awake() override;
    void onGui() override;
    void remapReferences(const ObjectRemap& copies) override;
    std::string GetQualityName() const;
};

} // namespace zq
