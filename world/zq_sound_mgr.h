#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/audio.h"

#include <string>
#include <vector>

namespace zq {

// The sound manager. This form does the creation work (single instance,
// listener, the music and ambience sources, the microphone list); playing
// music and effects arrives with the sound work.
class ZqSoundMgr : public Component, public ComponentInstance<ZqSoundMgr> {
public:
    const char* typeName() const override { return "ZqSoundMgr"; }
    void awake() override;

    AudioSource* bgmAudioSource() const { return bgmAudioSource_.get(); }
    AudioSource* esAudioSource() const { return esAudioSource_.get(); }
    const std::vector<std::string>& micArray() const { return micArray_; }

private:
    Ref<AudioSource> bgmAudioSource_, esAudioSource_;
    std::vector<std::string> micArray_;
};

} // namespace zq
