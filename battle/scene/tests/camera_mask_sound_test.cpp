// The camera mask lowers the music and ambience with its tint, and touches
// neither without a mask.
#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/world_scene_mgr.h"
#include "platform/media/audio.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "world/sound/tests/sound_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Starts with music playing and a camera without a mask, so each test decides whether there is
// one.
struct MaskSound : test::SoundWorld {
    GameObject* cam = nullptr;
    void SetUp() override {
        SoundWorld::SetUp();
        cam = &GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        mgr->PlayBgm("bgm_a");
        settle();
        ASSERT_TRUE(mgr->IsBgmPlaying());
    }
    // Called before the display component is added, so that the mask is already under the camera
    // when the component looks for it. The tint starts fully clear, so a later alpha of 0.6 comes
    // from the fade.
    void addMask() {
        GameObject& mask = GameObject::create("Mask", &cam->transform());
        auto& r = mask.addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>(Shader::Named("Mask"));
        r.sharedMaterial->SetColor("_TintColor", Color{0, 0, 0, 0});
    }
    float volume() const { return mgr->bgmAudioSource()->volume; }
};

TEST_F(MaskSound, ShowingLowersTheMusicAndHidingRestoresIt) {
    addMask();
    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    frame(1);
    ASSERT_TRUE(display.maskMaterial());
    display.ShowCameraMask(true);
    frame(5);
    // Showing the mask takes the music from 1 to 0.3 while the tint goes from 0 to 0.6, and hiding
    // it must bring both back.
    EXPECT_FLOAT_EQ(volume(), 0.3f);
    EXPECT_NEAR(display.maskMaterial()->GetColor("_TintColor").a, 0.6, 0.01);
    display.ShowCameraMask(false);
    frame(5);
    EXPECT_FLOAT_EQ(volume(), 1.f);
    EXPECT_NEAR(display.maskMaterial()->GetColor("_TintColor").a, 0, 0.01);
}

// The scene manager's static state reaches the mask, through the typed
// command and the twin alike.
TEST_F(MaskSound, TheStaticStateShowsAndHidesIt) {
    addMask();
    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    frame(1);
    // State 1 shows the mask through the typed command; the twin below takes state 2 from a list
    // of a single item and hides it.
    WorldSceneMgr::StaticGameObj(1, 0);
    frame(5);
    EXPECT_FLOAT_EQ(volume(), 0.3f);
    EXPECT_NEAR(display.maskMaterial()->GetColor("_TintColor").a, 0.6, 0.01);
    WorldSceneMgr::StaticGameObjList(Value::box(std::make_shared<std::vector<Value>>(std::vector<Value>{Value(2)})));
    frame(5);
    EXPECT_FLOAT_EQ(volume(), 1.f);
    EXPECT_NEAR(display.maskMaterial()->GetColor("_TintColor").a, 0, 0.01);
}

TEST_F(MaskSound, WithoutAMaskNeitherSoundNorTintChanges) {
    auto& display = GameObject::create("battle").addComponent<ActorDisplayMgr>();
    frame(1);
    // Compared with the count beforehand and not with 0, so tweens that already run for other
    // reasons do not disturb the check.
    const int before = tweens->PlayingCount();
    display.ShowCameraMask(true);
    EXPECT_EQ(tweens->PlayingCount(), before) << "no fade of music, ambience or tint";
    frame(5);
    EXPECT_FLOAT_EQ(volume(), 1.f);
}

} // namespace
} // namespace zq
