#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"

namespace zq {
class Button;
class InputField;
} // namespace zq

namespace zq::minigame {

// Lets the player pick any level by number. The choice is not stored: it
// holds until the menu starts again, unless a next level stores it first.
class LevelPanel final : public Component, public IMessageReceiver {
public:
    static constexpr int LEVEL_COUNT = 94;

    const char* typeName() const override { return "LevelPanel"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Button> btnSelectLevel;
    Ref<InputField> inputField;
    int level = 0;

    void OnClickSelectLevel();
};

} // namespace zq::minigame
