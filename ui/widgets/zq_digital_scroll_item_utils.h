#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class Sequence;
class Transform;
class ZqFxInfo;

// One cell of a rolling number: a text at rest (text1), a second text used
// while rolling (text2), and a glow effect behind them while it rolls. A roll
// spins random digits 0 to 8 for five steps of 2 x aniTime, the new character
// arriving in the last half-step, then settles (or hides the cell for the
// empty text).
class ZqDigitalScrollItemUtils : public Component {
public:
    static constexpr const char* kGlowName = "com0__fx_ui_campaign_gundong";
    // The engine's built-in layer "UI".
    static constexpr int kLayerUI = 5;

    Ref<Transform> text1, text2;
    std::shared_ptr<ZqFxInfo> effectFx;
    Ref<Transform> effect;
    std::shared_ptr<Sequence> seq;
    // Roll distance: half the font size.
    float hight = 0;
    float aniTime = 0.1f;
    std::int32_t id = 0;
    float widthScale = 1, hightScale = 1;
    std::int32_t baseFontSize = 35, baseHight = 35;
    std::int32_t effectLayer = 22;

    ZqDigitalScrollItemUtils() = default;
    // A copy (a longer text's new cell) starts without a roll or a glow.
    ZqDigitalScrollItemUtils(const ZqDigitalScrollItemUtils& o);
    const char* typeName() const override { return "ZqDigitalScrollItemUtils"; }
    void remapReferences(const ObjectRemap& copies) override;
    // Releases the glow it made.
    void onDisable() override;

    void Init(std::int32_t id, std::int32_t size, std::int32_t hight, std::int32_t effectLayer);
    void SetText(const std::string& str);
    void SetFontSize(std::int32_t size);
    void SetFontColor(Color color);
    void SetHight(std::int32_t hight);
    void SetEffectLayer(std::int32_t layer);
    void StartRotate(const std::string& str);

private:
    void ensureGlow();
    void putTexts(Transform& in, Transform& out);
    void stopRoll();
};

} // namespace zq
