#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/text_anchor.h"

#include <cstdint>
#include <string>

namespace zq {

class Transform;

// A short text, typically a number with a unit letter ("12.5K"), one cell per
// character under the content node, whose horizontal layout group places
// them; SetTextByRoll changes it with a slot-machine roll (each cell a
// ZqDigitalScrollItemUtils). A longer text copies the first cell, a
// shorter one hides the surplus cells. Each cell's width follows its
// character: "0" 1.2, "1" 0.67, "7" 0.89, "K" 1.33, "M" 1.67, others 1 times
// fontWidth.
class ZqDigitalScrollUtils : public Component {
public:
    // Size of the visible window; its y (whole) scales the glows vertically.
    Vector2 visibilityRegion{0, 0};
    // Stored only.
    std::string text;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::int32_t fontSize = 35;
    Color fontColor{1, 1, 1, 1};
    std::int32_t fontWidth = 30;
    // The cells' parent with its layout group; its first child is the template.
    Ref<Transform> contentNode;
    std::int32_t effectLayer = 22;

    const char* typeName() const override { return "ZqDigitalScrollUtils"; }
    void remapReferences(const ObjectRemap& copies) override;

    void SetTextByRoll(const std::string& str);
    void SetText(const std::string& str);
    // Sets the cell widths for str and lays the cells out again; positions
    // without a cell are skipped.
    void SetFontWidth(std::int32_t fontWidth, const std::string& str);
    void SetAlignment(TextAnchor alignment);
    void SetFontSize(std::int32_t fontSize);
    void SetFontColor(Color fontColor);
    void SetVisibilityRegion(Vector2 region);
    void SetEffectLayer(std::int32_t layer);

    // The factor of a character's cell width.
    static float WidthFactor(char32_t c);

private:
    void show(const std::string& str, bool roll);
};

} // namespace zq
