/*
 * Checks what adding ZqSoundMgr to an object sets up: a listener if there is none yet, two
 * separate silent sources, and the microphone list. The expectations follow addComponent directly,
 * with no frame run in between.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio.h"
#include "world/zq_sound_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqSoundMgr, CreationAddsTheListenerAndTwoQuietLooping2DSourcesAndReadsTheMicrophones) {
    Engine engine;
    engine.scenes().createScene("main");
    // Filled before the component is added, because the manager reads the device list while it is
    // being created.
    engine.device().microphoneDevices = {"Built-in microphone", "Headset"};
    GameObject& root = GameObject::create("main");
    auto& mgr = root.addComponent<ZqSoundMgr>();

    EXPECT_EQ(ZqSoundMgr::Instance(), &mgr);
    EXPECT_EQ(root.getComponents<AudioListener>().size(), 1u);
    ASSERT_NE(mgr.bgmAudioSource(), nullptr);
    ASSERT_NE(mgr.esAudioSource(), nullptr);
    EXPECT_NE(mgr.bgmAudioSource(), mgr.esAudioSource());
    for (AudioSource* s : {mgr.bgmAudioSource(), mgr.esAudioSource()}) {
        EXPECT_TRUE(s->loop);
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->spatialBlend, 0.f);
        EXPECT_EQ(s->panStereo, 0.f);
    }
    EXPECT_EQ(mgr.micArray(), (std::vector<std::string>{"Built-in microphone", "Headset"}));

    // Immediate destruction lets the instance be checked on the next line without running a frame.
    destroyImmediate(mgr);
    EXPECT_EQ(ZqSoundMgr::Instance(), nullptr) << "the instance reads as null once the component is gone";
}

TEST(ZqSoundMgr, AnExistingListenerIsKept) {
    Engine engine;
    engine.scenes().createScene("main");
    GameObject& root = GameObject::create("main");
    // Added first, so a manager that always made its own listener would bring the count to two.
    root.addComponent<AudioListener>();
    root.addComponent<ZqSoundMgr>();
    EXPECT_EQ(root.getComponents<AudioListener>().size(), 1u);
}

} // namespace
} // namespace zq
