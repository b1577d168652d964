#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/audio.h"

#include <string>
#include <vector>

namespace zq {

// The sound manager. This form does the creation work (single instance,
// listener, the music and ambience sources, the microphone list); playing
// music and effects arrives with the sound work.
class ZqSoundMgr : public Component {
public:
    static ZqSoundMgr* instance();
    const char* typeName() const override { return "ZqSoundMgr"; }
    void awake() override;

    AudioSource* bgmAudioSource() const { return bgmAudioSource_.get(); }
    AudioSource* esAudioSource() const { return esAudioSource_.get(); }
    const std::vector<std::string>& micArray() const { return micArray_; }

private:
    Ref<AudioSource> bgmAudioSource_, esAudioSource_;
    std::vector<std::string> micArray_;
};

// Graphics quality. The class does not set its instance itself: whoever adds
// it stores it (the entry component does).
class ZqGfxMgr : public Component {
public:
    static ZqGfxMgr* instance();
    static void setInstance(ZqGfxMgr* m);
    const char* typeName() const override { return "ZqGfxMgr"; }
};

// The scene manager; the single instance is set at creation.
class ZqSceneMgr : public Component {
public:
    static ZqSceneMgr* instance();
    const char* typeName() const override { return "ZqSceneMgr"; }
    void awake() override;
};

} // namespace zq
