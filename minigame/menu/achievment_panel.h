#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {
class Animator;
class ScrollRect;
class Text;
} // namespace zq

namespace zq::minigame {

// The list of achievement rows, each with its claim.
class AchievmentPanel final : public Component {
public:
    const char* typeName() const override { return "AchievmentPanel"; }
    void awake() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<ScrollRect> sc;
    Ref<Animator> anim;
    Ref<Text> coinText;

    void OpenMe(bool open);
};

} // namespace zq::minigame
