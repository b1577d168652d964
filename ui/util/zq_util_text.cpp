/*
 * Edits strings for text controls and sets the look of rich texts. Fitting, measuring, string
 * filtering and the tween work on decoded code points, so a multi-byte character is not split.
 * Fitting lays the string out in the control itself through visibleCount, while the tween and the
 * sprite load hold a Ref and skip a control that is gone by then.
 */
#include "ui/util/zq_util_text.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"
#include "resources/assets/zq_res_mgr.h"

#include <cmath>

namespace zq {

namespace {

bool surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool privateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

bool usable(RichText* t) { return t && !t->destroyed(); }

// The number of code points of value that the text's rectangle shows.
std::size_t visibleCount(Text& text, const std::u32string& value) {
    // The layout runs on the control itself, so its string and rich-text flag are swapped for the
    // trial and put back afterwards. With rich text off, tags count as plain characters and line
    // ends index into value.
    const std::string keep = text.text;
    const bool rich = text.supportRichText;
    text.text = utf8::encode(value);
    text.supportRichText = false;
    const Text::Layout layout = text.LayInRect();
    text.text = keep;
    text.supportRichText = rich;
    RectTransform* rt = text.rectTransform();
    const float room = rt ? rt->rect().height : 0;
    float used = 0;
    std::size_t visible = 0;
    for (const Text::Line& line : layout.lines) {
        // A line counts only when it fits whole, with 0.001 of slack for float rounding: in a room
        // of 50, two lines of 20 use 40 and a third, reaching 60, is left out.
        if (used + line.height > room + 1e-3f) break;
        used += line.height;
        visible = line.end;
    }
    // A width too small for even one character lays nothing out at all.
    if (rt && rt->rect().width <= 0) visible = 0;
    return std::min(visible, value.size());
}

} // namespace

void ZqUtilText::SetTextContent(Text& txt, std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += content[i];
        }
    }
    txt.text = out;
}

std::string ZqUtilText::SetTextWithEllipsis(Text& text, std::string_view value, bool isShowOmitSign) {
    const std::u32string cps = utf8::decode(value);
    const std::size_t L = cps.size();
    const std::size_t v = visibleCount(text, cps);
    if (v >= L) {
        text.text = std::string(value);
        return {};
    }
    // The sign takes the place of the last visible character: of 10 code points with 6 visible, 5
    // stay before the dots and 5 are returned. At v 0 nothing is subtracted, as the unsigned count
    // would wrap.
    const std::size_t n = (isShowOmitSign && v > 0) ? v - 1 : v;
    text.text = utf8::encode(std::u32string_view(cps).substr(0, n)) + (isShowOmitSign ? "..." : "");
    return utf8::encode(std::u32string_view(cps).substr(n));
}

std::int32_t ZqUtilText::CalculateTextLength(const Text& text, std::string_view textStr) {
    // Each advance is rounded before it is added, so three advances of 10.4 give 30, not 31.
    std::int32_t sum = 0;
    for (char32_t c : utf8::decode(textStr))
        sum += static_cast<std::int32_t>(std::lround(FontMetrics::advance(c, text.fontSize)));
    return sum;
}

std::string ZqUtilText::FilterEmoji(std::string_view snick) {
    std::string out;
    for (char32_t c : utf8::decode(snick)) {
        if (c >= 0x10000) out += "??"; // two surrogate units in the engine's strings
        else if (surrogate(c) || privateUse(c)) out += '?';
        else utf8::append(c, out);
    }
    return out;
}

char16_t ZqUtilText::FilterEmoji(char16_t snick) {
    return (surrogate(snick) || privateUse(snick)) ? u'?' : snick;
}

TweenPtr ZqUtilText::DoTextTrans(TweenManager& tweens, Text& text, float dur, std::string newText,
                                 std::string oldText) {
    // With rich text on, a half-revealed tag could be read as markup.
    text.supportRichText = false;
    Ref<Text> target(text);
    const std::u32string to = utf8::decode(newText);
    const std::u32string pool = utf8::decode(oldText);
    auto t = std::make_shared<Tween>(dur, [target, to, pool](float f) {
        Text* txt = target.get();
        if (!txt) return;
        // Example: 8 characters at f 0.5 show the first 4 and fill the other 4 at random from the
        // pool, so the length stays that of newText; an empty pool leaves just the 4.
        const auto shown = static_cast<std::size_t>(std::floor(f * static_cast<float>(to.size())));
        std::u32string s = to.substr(0, std::min(shown, to.size()));
        if (!pool.empty())
            for (std::size_t i = s.size(); i < to.size(); ++i)
                s += pool[Engine::current().random().range(0, static_cast<int>(pool.size()))];
        txt->text = utf8::encode(s);
    });
    return tweens.Play(t);
}

void ZqUtilText::SetTMProSpriteAsset(const std::string& resName, RichText* text) {
    if (!usable(text)) return;
    ZqResMgr* mgr = ZqResMgr::Instance();
    if (!mgr) return;
    Ref<RichText> target(text);
    mgr->LoadTMProSpriteAssetAsync(resName, {},
                                   [target](const std::shared_ptr<RichTextSpriteAsset>& asset) {
                                       if (RichText* t = target.get()) t->spriteAsset = asset;
                                   },
                                   {});
}

const char* ZqUtilText::MaterialPropertyName(std::int32_t id) {
    // Indexed by the values of TextMeshProMaterialEnum, so the order must match it. Ids 0 to 3 are
    // colours and 4 to 14 floats, the split the two setters below check.
    static constexpr const char* kNames[] = {
        "_UnderlayColor",    "_FaceColor",    "_OutlineColor",    "_GlowColor",       "_FaceDilate",
        "_Shininess",        "_OutlineWidth", "_UnderlayOffsetX", "_UnderlayOffsetY", "_UnderlayDilate",
        "_UnderlaySoftness", "_GlowOffset",   "_GlowInner",       "_GlowOuter",       "_GlowPower"};
    return id >= 0 && id < 15 ? kNames[id] : "";
}

void ZqUtilText::SetTextMeshProShadowColor(RichText* text, Color color) {
    if (!usable(text) || !text->fontSharedMaterial) return;
    // The colour goes into the material behind fontSharedMaterial, so other texts pointing at the
    // same object get it too.
    text->fontSharedMaterial->SetColor("_UnderlayColor", color);
}

void ZqUtilText::SetTextMeshProGradient(RichText* text, Color bottomColor, Color topColor) {
    if (!usable(text)) return;
    text->colorGradient = {topColor, topColor, bottomColor, bottomColor};
}

void ZqUtilText::SetTextMeshProMaterialColor(RichText* text, std::int32_t id, Color color) {
    if (!usable(text) || id < 0 || id > 3) return;
    text->fontMaterial().SetColor(MaterialPropertyName(id), color);
}

void ZqUtilText::SetTextMeshProMaterialFloat(RichText* text, std::int32_t id, float value) {
    if (!usable(text) || id < 4 || id > 14) return;
    text->fontMaterial().floats[MaterialPropertyName(id)] = value;
}

} // namespace zq
