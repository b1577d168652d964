#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {

class Animator;
class Light;
class Transform;

// The battle scene's root component: it readies the scene's camera and
// light, adds the display component once the battle camera is set up
// (event 2900 with camera type 2), and ends the battle presentation when the
// scene goes away.
class ZqBattleSceneCtrl : public Component {
public:
    const char* typeName() const override { return "ZqBattleSceneCtrl"; }

    static constexpr int kBattleCameraType = 2;

    // The child "MainCamera" of this object.
    Ref<Transform> transCamera;
    // Set in the scene; gets soft shadows at wake-up.
    Ref<Light> mainLight;
    // The camera's animator, switched off: the battle moves the camera itself.
    Ref<Animator> animator;

    void UpdateSceneCamera(std::int32_t cameraType);

    void awake() override;
    void onDestroy() override;
    // A copy of the scene names its own light, camera and animator.
    void remapReferences(const ObjectRemap& copies) override;

private:
    // Heard from the application's quit, which the objects' teardown follows.
    std::uint64_t quitHook_ = 0;
    bool quitting_ = false;
};

} // namespace zq
