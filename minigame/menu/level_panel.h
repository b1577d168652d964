#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {
class Button;
class InputField;
} // namespace zq

namespace zq::minigame {

// Lets the player pick any level by number. The choice is not stored: it
// holds until the menu starts again, unless a next level stores it first.
class LevelPanel final : public Component {
public:
    static constexpr int LEVEL_COUNT = 94;

    const char* typeName() const override { return "LevelPanel"; }
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Button> btnSelectLevel;
    Ref<InputField> inputField;
    int level = 0;

    void OnClickSelectLevel();
};

} // namespace zq::minigame
