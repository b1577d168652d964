/*
 * Connects the settings buttons to the shared switches in Utils and to the On/Off objects that
 * display them. Each Change method flips its value, logs it, redraws and then calls Utils, with
 * the sound manager told last where it is concerned. Opening the panel redraws all four pairs from
 * the shared values, so the objects hold no state of their own.
 */
#include "minigame/menu/setting_panel.h"

#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

namespace {

// Keeps the pair opposite: true shows the first object and hides the second. Either may be unset
// without affecting the other.
void showSwitch(const Ref<GameObject>& on, const Ref<GameObject>& off, bool value) {
    if (GameObject* g = on.get()) g->setActive(value);
    if (GameObject* g = off.get()) g->setActive(!value);
}

} // namespace

void SettingPanel::remapReferences(const ObjectRemap& copies) {
    copies.apply(txtVersion);
    copies.apply(anim);
    // The eight switch objects share a type, so their addresses are looped over; a new one must
    // join this list.
    for (Ref<GameObject>* g : {&gQualityOn, &gQualityOff, &gSoundOn, &gSoundOff, &gMusicOn, &gMusicOff, &gVibrateOn,
                               &gVibrateOff})
        copies.apply(*g);
}

void SettingPanel::start() {
    if (Text* t = txtVersion.get()) t->text = "Version " + Engine::current().application().version;
}

// Runs at each opening, unlike start, so the pop-up animation replays and switches changed while
// the panel was closed are shown correctly.
void SettingPanel::onEnable() {
    if (Animator* a = anim.get()) a->Play("PopupAnim");
    ChangeSprite();
}

namespace {

void logSwitch(const char* name, bool on) {
    EngineLog::instance().info(std::string("pinpull: ") + name + (on ? " on" : " off"));
}

} // namespace

void SettingPanel::ChangeSprite() {
    ChangeQualitySprite();
    ChangeSoundSprite();
    ChangeMusicSprite();
    ChangeVibrateSprite();
}

void SettingPanel::ChangeQualitySprite() { showSwitch(gQualityOn, gQualityOff, Utils::useMediumImage); }
void SettingPanel::ChangeSoundSprite() { showSwitch(gSoundOn, gSoundOff, Utils::isSoundOn); }
void SettingPanel::ChangeMusicSprite() { showSwitch(gMusicOn, gMusicOff, Utils::isMusicOn); }
void SettingPanel::ChangeVibrateSprite() { showSwitch(gVibrateOn, gVibrateOff, Utils::isVibrateOn); }

// Redraws all four pairs, where the other switches redraw only their own; the flip comes before
// the save call so that the new value is current.
void SettingPanel::ChangeQuality() {
    Utils::useMediumImage = !Utils::useMediumImage;
    logSwitch("quality", Utils::useMediumImage);
    ChangeSprite();
    Utils::SaveImageSeting();
}

void SettingPanel::ChangeSound() {
    Utils::isSoundOn = !Utils::isSoundOn;
    logSwitch("sound", Utils::isSoundOn);
    ChangeSoundSprite();
    // The call carries no argument, so the flag must already be flipped. CheckSound follows so
    // that playing sound obeys the switch without a restart.
    Utils::ChangeSound();
    if (SoundManager* sound = SoundManager::Instance()) sound->CheckSound();
}

void SettingPanel::ChangeMusic() {
    Utils::isMusicOn = !Utils::isMusicOn;
    logSwitch("music", Utils::isMusicOn);
    ChangeMusicSprite();
    Utils::ChangeMusic();
    // Without a sound manager the switch still flips and its display still changes.
    if (SoundManager* sound = SoundManager::Instance()) sound->CheckBGMusic();
}

// No live source needs updating here, so the work ends with the Utils call.
void SettingPanel::ChangeVibrate() {
    Utils::isVibrateOn = !Utils::isVibrateOn;
    logSwitch("vibration", Utils::isVibrateOn);
    ChangeVibrateSprite();
    Utils::ChangeVibrate();
}

// The closing clip's last event hides the panel (EventPopupDone).
void SettingPanel::OnClose() {
    // Only starts the closing animation; the object stays active meanwhile, which lets the clip
    // play out.
    if (Animator* a = anim.get()) a->Play("PopUpAnimClose");
}

bool SettingPanel::onMessage(std::string_view method) {
    return runNamed(*this, method,
                    {{"ChangeQuality", &SettingPanel::ChangeQuality},
                     {"ChangeSound", &SettingPanel::ChangeSound},
                     {"ChangeMusic", &SettingPanel::ChangeMusic},
                     {"ChangeVibrate", &SettingPanel::ChangeVibrate},
                     {"OnClose", &SettingPanel::OnClose}});
}

} // namespace zq::minigame
