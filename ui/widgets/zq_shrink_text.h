#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/graphic.h"

#include <cstdint>
#include <string>

namespace zq {

class RectTransform;
class RichText;
class Text;

// Shrinks its text one point per layout pass until it fits its rectangle's
// height or reaches _MinFontSize (then lines past the rectangle are cut);
// new content that fits at the smaller size goes back to the size it woke
// with and shrinks again from there. Disabling restores that size.
class ZqShrinkText : public Component {
public:
    const char* typeName() const override { return "ZqShrinkText"; }

    std::int32_t _MaxFontSize = 0;
    std::int32_t _MinFontSize = 13;
    std::string lastContent;
    float preferredHeight = 0, rectHeight = 0;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    void ChangeFontLayout();

private:
    Ref<Text> text_;
    Ref<RichText> rich_;
    Ref<RectTransform> rect_;
    Graphic::CallbackId textCallback_ = 0, richCallback_ = 0;
};

} // namespace zq
