#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <memory>
#include <vector>

namespace zq {

class CanvasGroup;
class Tween;
class ZqSequence;

// Flies an icon to a target object and makes it vanish: each run puts the
// icon back where it was when the component started, then moves it to the
// target while shrinking it to nothing (0.5 s, in-out cubic) and hides it
// through its canvas group at 1 s. Runs overlap; the clean-up (also when the
// component is destroyed) clears every run still going.
class ZqLivenessAni : public Component {
public:
    Ref<GameObject> target;
    Ref<CanvasGroup> imgCg;

    const char* typeName() const override { return "ZqLivenessAni"; }
    void remapReferences(const ObjectRemap& copies) override;
    void start() override;
    void onDestroy() override { OnDestroy(); }

    // One fly-and-vanish run; nothing without a target.
    void playMoveAni();
    // Clears the runs still going.
    void OnDestroy();

    const std::shared_ptr<ZqSequence>& sequence() const { return sequence_; }
    const std::shared_ptr<Tween>& tween() const { return tween_; }

private:
    Vector3 _initPos{};
    Vector3 _initScale{1, 1, 1};
    std::shared_ptr<ZqSequence> sequence_;
    std::vector<std::shared_ptr<ZqSequence>> runs_;
    std::shared_ptr<Tween> tween_;
};

} // namespace zq
