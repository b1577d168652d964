/*
 * Carries the settings of one text element from its constructor to whoever reads them. The
 * constructor takes its arguments by value and moves them into private fields, and the getters
 * hand out const references, which stay valid only while the component lives. An empty optional
 * records that no value was given, which differs from zero, false or UpperLeft.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include "platform/engine/color.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A text with its optional size, colours, alignment, wrapping and line height. Read-only once made.
class TextComponent final : public IComponent {
public:
    // Numbered row by row, three to a row: the value is row * 3 + column, so LowerCenter is 2 * 3
    // + 1 = 7.
    enum class TextAlign {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8
    };
    static constexpr const char* TypeString = "text";
    TextComponent(std::string text, std::optional<float> size, std::optional<zq::Color> color,
                  std::optional<zq::Color> outLineColor, std::optional<zq::Color> dropShadow,
                  std::optional<TextAlign> align, std::string font, std::optional<bool> wrap,
                  std::optional<float> lineHeight)
        : text_(std::move(text)), size_(std::move(size)), color_(std::move(color)),
          outLineColor_(std::move(outLineColor)), dropShadow_(std::move(dropShadow)),
          align_(std::move(align)), font_(std::move(font)), wrap_(std::move(wrap)),
          lineHeight_(std::move(lineHeight)) {}
    const std::string& Text() const { return text_; }
    const std::optional<float>& Size() const { return size_; }
    // Inside the class the plain name Color means this getter, so the type has to be written
    // zq::Color.
    const std::optional<zq::Color>& Color() const { return color_; }
    const std::optional<zq::Color>& OutLineColor() const { return outLineColor_; }
    const std::optional<zq::Color>& DropShadow() const { return dropShadow_; }
    const std::optional<TextAlign>& Align() const { return align_; }
    const std::string& Font() const { return font_; }
    const std::optional<bool>& Wrap() const { return wrap_; }
    const std::optional<float>& LineHeight() const { return lineHeight_; }
    const char* typeString() const override { return TypeString; }

private:
    std::string text_;
    std::optional<float> size_;
    std::optional<zq::Color> color_;
    std::optional<zq::Color> outLineColor_;
    std::optional<zq::Color> dropShadow_;
    std::optional<TextAlign> align_;
    // A plain string, so unlike the optional fields it has no separate state for "not given".
    std::string font_;
    std::optional<bool> wrap_;
    std::optional<float> lineHeight_;
};

} // namespace zq::OmbrelEng
