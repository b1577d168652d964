#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <memory>

namespace zq {

class Material;
class Transform;

// The battle display component, first form: the camera mask that darkens
// the view during the static state. Nothing adds it yet; the battle scene
// will. The music and ambience change that goes with the mask comes with
// the sound manager's background music.
class ActorDisplayMgr : public Component, public ComponentInstance<ActorDisplayMgr> {
public:
    const char* typeName() const override { return "ActorDisplayMgr"; }
    ActorDisplayMgr() = default;
    ActorDisplayMgr(const ActorDisplayMgr& o)
        : Component(o), vStartColor(o.vStartColor), vEndColor(o.vEndColor) {}

    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kTint = "_TintColor";

    // The mask's tint hidden and shown.
    Vector4 vStartColor{0, 0, 0, 0};
    Vector4 vEndColor{0, 0, 0, 0.6f};

    // Fades the mask's tint to the end colour (show) or the start colour.
    void ShowCameraMask(bool show);

    Transform* cameraMask() const { return m_tranCameraMask.get(); }
    const std::shared_ptr<Material>& maskMaterial() const { return maskMater; }

    void awake() override;
    void start() override;

private:
    void FadeTo(Vector4 to, float seconds);
    Ref<Transform> m_tranCameraMask;
    std::shared_ptr<Material> maskMater;
};

} // namespace zq
