#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"

namespace zq {
class Animator;
class GameObject;
class Text;
} // namespace zq

namespace zq::minigame {

// Flips the four stored switches (quality, sound, music, vibration), shows
// each as a pair of On/Off objects and updates the live sound sources at once.
class SettingPanel final : public Component, public IMessageReceiver {
public:
    const char* typeName() const override { return "SettingPanel"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void start() override;
    void onEnable() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Text> txtVersion;
    Ref<GameObject> gQualityOn, gQualityOff, gSoundOn, gSoundOff, gMusicOn, gMusicOff, gVibrateOn, gVibrateOff;
    Ref<Animator> anim;

    void ChangeSprite();
    void ChangeQualitySprite();
    void ChangeSoundSprite();
    void ChangeMusicSprite();
    void ChangeVibrateSprite();
    void ChangeQuality();
    void ChangeSound();
    void ChangeMusic();
    void ChangeVibrate();
    void OnClose();
};

} // namespace zq::minigame
